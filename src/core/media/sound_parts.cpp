/*
 * Turns a sound's file name into a warning about the system parts its playback lacks. The name's
 * extension gives a MIME type, partsFor maps that type to a fixed list of parts, and present looks
 * for each one through a callback, so the lookup is not tied to the real disk.
 * ReportMissingSoundParts supplies the real folders and disk check, and logs the text unless it is
 * empty.
 */
#include "core/media/sound_parts.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMimeDatabase>
#include <QMimeType>
#include <vector>

namespace {

Q_LOGGING_CATEGORY(lcSoundParts, "pellory.sound")

// A part and where it lies: an absolute file, or a plug-in's file name in a plug-in folder.
struct SoundPart {
    const char* what;
    const char* package;
    const char* file;
    bool plugin;
};

constexpr SoundPart kSoundFont{"General MIDI の音色", "fluid-soundfont-gm",
                               "/usr/share/sounds/sf2/FluidR3_GM.sf2", false};
constexpr SoundPart kMidiPlugin{"GStreamer の MIDI プラグイン", "gstreamer1.0-plugins-bad",
                                "libgstfluidsynthmidi.so", true};
constexpr SoundPart kMp3Plugin{"GStreamer の MP3 プラグイン", "gstreamer1.0-plugins-good",
                               "libgstmpg123.so", true};
constexpr SoundPart kContainerPlugin{"GStreamer の動画ファイルのプラグイン",
                                     "gstreamer1.0-plugins-good", "libgstisomp4.so", true};
constexpr SoundPart kDecoderPlugin{"GStreamer の libav プラグイン", "gstreamer1.0-libav",
                                   "libgstlibav.so", true};

std::vector<SoundPart> partsFor(const QMimeType& type) {
    // inherits also accepts a type's ancestors, so a type derived from audio/mpeg gets the MP3
    // part too. MIDI and MP3 must be tested before the general audio/ case below, which would
    // otherwise give them the libav part.
    const auto is = [&type](const char* name) { return type.inherits(QLatin1String(name)); };
    if (is("audio/midi") || is("audio/x-midi")) return {kSoundFont, kMidiPlugin};
    if (is("audio/mpeg")) return {kMp3Plugin};
    if (type.name().startsWith(QLatin1String("video/"))) return {kContainerPlugin, kDecoderPlugin};
    // Other compressed sound (AAC, WMA ...): the libav decoders.
    if (type.name().startsWith(QLatin1String("audio/")) && !is("audio/x-wav") &&
        !is("audio/vnd.wave"))
        return {kDecoderPlugin};
    return {};
}

bool present(const SoundPart& part, const QStringList& pluginDirs,
             const std::function<bool(const QString&)>& exists) {
    const QString file = QString::fromUtf8(part.file);
    if (!part.plugin) return exists(file);
    // One folder holding the file is enough. With an empty folder list every plug-in counts as
    // missing.
    for (const QString& dir : pluginDirs)
        if (exists(dir + QLatin1Char('/') + file)) return true;
    return false;
}

}  // namespace

QString MissingSoundPartsText(const QString& path, const QStringList& pluginDirs,
                              const std::function<bool(const QString&)>& exists) {
    // MatchExtension goes by the name alone: the content is not read, and a misnamed file is
    // judged by its extension.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    QStringList missing;
    for (const SoundPart& part : partsFor(type)) {
        if (present(part, pluginDirs, exists)) continue;
        missing << QStringLiteral("%1（パッケージ %2）")
                       .arg(QString::fromUtf8(part.what), QString::fromUtf8(part.package));
    }
    if (missing.isEmpty()) return {};
    // Both values go in with one arg call, so a "%2" inside the file name is not taken for a
    // placeholder.
    return QStringLiteral("「%1」を鳴らせません: %2がありません")
        .arg(QFileInfo(path).fileName(), missing.join(QStringLiteral("と")));
}

QStringList GStreamerPluginDirs() {
    // The first variable that is not empty wins, and its folders replace the default ones below
    // instead of adding to them.
    for (const char* variable : {"GST_PLUGIN_SYSTEM_PATH_1_0", "GST_PLUGIN_SYSTEM_PATH"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty()) return value.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    }
    // Where distributions put them: the multiarch folders first.
    QStringList dirs;
    for (const QString& lib : {QStringLiteral("/usr/lib"), QStringLiteral("/usr/lib64")}) {
        for (const QString& arch : QDir(lib).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString dir = lib + QLatin1Char('/') + arch + QStringLiteral("/gstreamer-1.0");
            if (QFileInfo(dir).isDir()) dirs << dir;
        }
        // Added without a check, unlike the folders above: one that does not exist simply gives no
        // match in present.
        dirs << lib + QStringLiteral("/gstreamer-1.0");
    }
    return dirs;
}

void ReportMissingSoundParts(const QString& path) {
    // A file that is not there is its own reason.
    if (!QFileInfo(path).isFile()) return;
    const QString text = MissingSoundPartsText(
        path, GStreamerPluginDirs(), [](const QString& f) { return QFileInfo::exists(f); });
    if (!text.isEmpty()) qCWarning(lcSoundParts, "%s", qUtf8Printable(text));
}
