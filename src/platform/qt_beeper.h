#pragma once
#include "platform/beeper.h"

// The desktop's plain bell.
class QtBeeper final : public Beeper {
public:
    void Beep() override;
};
