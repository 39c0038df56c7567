#pragma once
// The plain speaker beep.
class Beeper {
public:
    virtual ~Beeper() = default;
    virtual void Beep() = 0;
};
