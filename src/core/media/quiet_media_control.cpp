/*
 * Supplies a media control whose backend refuses every open, so that playing or recording ends in
 * an error code instead of sound.
 */
#include "core/media/media_control.h"

namespace {

class NoDeviceBackend final : public MediaBackend {
public:
    MediaFault openPlayback(const QString&) override { return MediaFault::NoDevice; }
    MediaFault play() override { return MediaFault::NoDevice; }
    MediaFault openRecording(const QString&) override { return MediaFault::NoDevice; }
    MediaFault record() override { return MediaFault::NoDevice; }
    void stop() override {}
    MediaFault save(const QString&) override { return MediaFault::WriteFailed; }
    void close() override {}
    // MediaControl asks for progress only while a medium is open, which never happens with this
    // backend.
    MediaProgress progress() const override { return {}; }
};

}  // namespace

std::shared_ptr<MediaControl> MakeQuietService(MediaControl*) {
    return std::make_shared<MediaControl>(std::make_unique<NoDeviceBackend>());
}
