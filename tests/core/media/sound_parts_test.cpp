/*
 * Checks the message that tells the user which packages a sound file needs but lacks, and the
 * folders searched for GStreamer plug-ins. MissingSoundPartsText gets the folders and a function
 * that says whether a path exists, so each case describes an installation as a set of paths and
 * the real disk is not consulted. An empty text means that nothing is missing. The folder list is
 * tested separately through environment variables.
 */
#include "core/media/sound_parts.h"

#include <gtest/gtest.h>

#include <QSet>

#include "support/qstring_printer.h"
#include "support/scoped_env.h"

namespace {

const QString kFont = QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2");
const QString kDirs[] = {QStringLiteral("/usr/lib/x86_64-linux-gnu/gstreamer-1.0"),
                         QStringLiteral("/opt/gst")};

// The second argument picks the folder from kDirs, so a case can put a plug-in in the second one.
QString plugin(const char* name, int dir = 0) {
    return kDirs[dir] + QLatin1Char('/') + QString::fromLatin1(name);
}

TEST(MissingSoundParts, NamesEachMissingPartWithItsPackageAndNothingWhenAllAreThere) {
    const QSet<QString> everything = {kFont, plugin("libgstfluidsynthmidi.so"),
                                      plugin("libgstmpg123.so"), plugin("libgstisomp4.so"),
                                      plugin("libgstlibav.so")};
    // The cases mostly take one part away from the full set, to show that the text names that part
    // alone. With nothing installed, a MIDI file lists the sound font first and then the plug-in,
    // joined by と. The text shows the file name without its folder.
    const struct {
        const char* file;
        QSet<QString> present;
        QString expected;
    } cases[] = {
        {"/s/鐘.mid", everything, {}},
        {"/s/鐘.mid", everything - QSet<QString>{kFont},
         QStringLiteral("「鐘.mid」を鳴らせません: General MIDI の音色（パッケージ "
                        "fluid-soundfont-gm）がありません")},
        {"/s/鐘.MIDI",
         {},
         QStringLiteral("「鐘.MIDI」を鳴らせません: General MIDI の音色（パッケージ "
                        "fluid-soundfont-gm）とGStreamer の MIDI プラグイン（パッケージ "
                        "gstreamer1.0-plugins-bad）がありません")},
        // A plug-in in any of the folders counts.
        {"/s/a.mid", {kFont, plugin("libgstfluidsynthmidi.so", 1)}, {}},
        {"/s/a.mp3", everything - QSet<QString>{plugin("libgstmpg123.so")},
         QStringLiteral("「a.mp3」を鳴らせません: GStreamer の MP3 プラグイン（パッケージ "
                        "gstreamer1.0-plugins-good）がありません")},
        {"/s/a.mp4", everything - QSet<QString>{plugin("libgstlibav.so")},
         QStringLiteral("「a.mp4」を鳴らせません: GStreamer の libav プラグイン（パッケージ "
                        "gstreamer1.0-libav）がありません")},
        {"/s/a.avi", everything, {}},
        {"/s/a.m4a",
         {},
         QStringLiteral("「a.m4a」を鳴らせません: GStreamer の libav プラグイン（パッケージ "
                        "gstreamer1.0-libav）がありません")},
        // What every alarm has plays without them, and documents are no sound at all.
        {"/s/a.wav", {}, {}},
        {"/s/a.txt", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString text =
            MissingSoundPartsText(QString::fromUtf8(c.file), {kDirs[0], kDirs[1]},
                                  [&](const QString& f) { return c.present.contains(f); });
        EXPECT_EQ(text, c.expected);
    }
}

TEST(MissingSoundParts, PluginFoldersComeFromGStreamersVariableWhenSet) {
    {
        ScopedEnv path("GST_PLUGIN_SYSTEM_PATH_1_0", QStringLiteral("/a/gst:/b/gst"));
        EXPECT_EQ(GStreamerPluginDirs(),
                  (QStringList{QStringLiteral("/a/gst"), QStringLiteral("/b/gst")}));
    }
    // Both the versioned and the plain variable are given a null string, so that a value from the
    // machine running the test does not replace the built-in folders.
    ScopedEnv unset("GST_PLUGIN_SYSTEM_PATH_1_0", QString());
    ScopedEnv old("GST_PLUGIN_SYSTEM_PATH", QString());
    // Checks for one folder and not the whole list, which leaves room for others.
    EXPECT_TRUE(GStreamerPluginDirs().contains(QStringLiteral("/usr/lib/gstreamer-1.0")));
}

}  // namespace
