#pragma once
#include <memory>

// A service the core calls (the clock window, the prompter, the media control ...). A slot
// always has an object: the program puts the real one in while it builds the state, and until
// then, or for a state without windows such as the command line's, a quiet stand-in that does
// nothing answers. The stand-in comes from MakeQuietService(T*), declared beside T.
template <class T>
class ServiceSlot {
public:
    void use(T& service) { m_service = &service; }
    // Takes the service out again, for one that ends before the state does.
    void release(const T& service) {
        if (m_service == &service) m_service = nullptr;
    }
    void useQuiet() { m_service = nullptr; }
    // Whether a real service was put in: only for decisions about the service itself, such as
    // whether there is a clock window to take the settings from.
    bool isPutIn() const { return m_service != nullptr; }

    T& operator*() const {
        if (m_service) return *m_service;
        if (!m_quiet) m_quiet = MakeQuietService(static_cast<T*>(nullptr));
        return *m_quiet;
    }
    T* operator->() const { return &**this; }

private:
    T* m_service = nullptr;
    mutable std::shared_ptr<T> m_quiet;
};
