#pragma once
#include <memory>

#include "core/media/wave_file.h"

class QIODevice;

// Where a recording's sound comes from: the default audio input, or a test's script. The frames
// are written into the sink as they come.
class PcmCapture {
public:
    virtual ~PcmCapture() = default;
    // The layout of the frames start() will write.
    virtual PcmFormat format() const = 0;
    // Starts or resumes writing into `sink`, which stays open until stop(); false when no input
    // can be used.
    virtual bool start(QIODevice* sink) = 0;
    virtual void stop() = 0;
    // True when capturing broke down after it had started.
    virtual bool failed() const = 0;
};

// The default audio input through Qt Multimedia; null when there is none.
std::unique_ptr<PcmCapture> MakeDefaultInputCapture();
