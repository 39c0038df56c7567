#pragma once
#include <functional>
#include <memory>

#include "core/base/beeper.h"

// Stands in for the real beeper until the first beep, which creates it through the factory (the
// tone needs the media framework, which a clock that never beeps never loads). Without a real
// beeper the desktop's bell stands in.
class LazyBeeper final : public Beeper {
public:
    using Factory = std::function<std::unique_ptr<Beeper>()>;
    explicit LazyBeeper(Factory factory);

    bool isLoaded() const { return m_real != nullptr; }

    void Beep() override;
    void Stop() override;
    bool IsBeeping() const override;

private:
    Factory m_factory;
    std::unique_ptr<Beeper> m_real;
    bool m_tried = false;
};
