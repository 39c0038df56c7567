#include "engine/media_control.h"

// Not built yet: the command strings over a media backend.
class MediaBackend {
public:
    virtual ~MediaBackend() = default;
};

MediaControl::MediaControl(std::unique_ptr<MediaBackend> backend, QObject* parent)
    : QObject(parent), m_backend(std::move(backend)) {}
MediaControl::~MediaControl() = default;
void MediaControl::Command(const QString&) {}
int MediaControl::Mode() const { return kModeNotOpen; }
int64_t MediaControl::Position() const { return 0; }
int64_t MediaControl::Length() const { return 0; }
