#pragma once
// The plain speaker beep. Beep() returns at once; beeps asked for in a row sound one after
// another.
class Beeper {
public:
    virtual ~Beeper() = default;
    virtual void Beep() = 0;
    // Silences the beeps not yet heard. A beeper whose beeps cannot be cut short has nothing
    // to stop.
    virtual void Stop() {}
    // Whether beeps are still to be heard.
    virtual bool IsBeeping() const { return false; }
};
