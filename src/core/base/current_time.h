#pragma once

// The clock the engine reads; tests set it.
class CurrentTime {
public:
    virtual ~CurrentTime() = default;

    virtual double Now() = 0;  // the current date value
};
