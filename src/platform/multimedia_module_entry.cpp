// The entry points of the multimedia module (see multimedia_module.h).
#include <QtGlobal>

#include "platform/multimedia_module.h"
#include "platform/qt_beeper.h"
#include "platform/qt_media_backend.h"

extern "C" Q_DECL_EXPORT MediaBackend* pellory_new_media_backend() {
    return new QtMediaBackend();
}

extern "C" Q_DECL_EXPORT Beeper* pellory_new_beeper() {
    return new QtBeeper();
}
