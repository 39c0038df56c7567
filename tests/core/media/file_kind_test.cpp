/*
 * Writes small files of many kinds into a temporary folder and checks what ClassifyFile makes of
 * them. Name, content and execute permission all count, and most cases set two of them against
 * each other to show which one wins. An empty file is Empty whatever its name, and a script is a
 * Program even when it is named as text.
 */
#include "core/media/file_kind.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/media/wave_file.h"

namespace {

// The lengths are passed along because the data contains zero bytes, at which a plain C string
// would end.
QByteArray MidiBytes() {
    QByteArray b("MThd", 4);
    b += QByteArray("\x00\x00\x00\x06\x00\x00\x00\x01\x01\xE0", 10);
    b += QByteArray("MTrk\x00\x00\x00\x04\x00\xFF\x2F\x00", 12);
    return b;
}

// The same bytes on every run, and never a zero: the remainder is 0 to 250 and 1 is added. The
// first two values are 12 and 49.
QByteArray UnknownBytes() {
    QByteArray b;
    for (int i = 0; i < 512; ++i) b.append(static_cast<char>((i * 37 + 11) % 251 + 1));
    return b;
}

struct KindCase {
    const char* name;
    const char* fileName;
    QByteArray content;
    bool executable;
    FileKind kind;
};
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << c.name;
}

class ClassifyFileTest : public ::testing::TestWithParam<KindCase> {};

// The file is closed before it is classified, so that its content has reached the disk.
TEST_P(ClassifyFileTest, ByNameThenByContent) {
    const KindCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromUtf8(c.fileName));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.content);
    f.close();
    if (c.executable) {
        // Without the bit the case would test an ordinary file, so a failure to set it ends the
        // test.
        ASSERT_TRUE(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
    }
    EXPECT_EQ(ClassifyFile(path), c.kind);
}

// A proper wave header in front of silence, so that the content can be recognised where the name
// says nothing.
const QByteArray kWave = WaveFileBytes(PcmFormat{8000, 1, 16, false}, QByteArray(800, '\0'));

// Wave data is Other as bell.txt but Media as plain bell: a known extension decides, and content
// is asked only without one. The extension .dat does not settle it, so MIDI data in tune.dat is
// still found. The execute bit turns notes.txt from Other into Program, yet leaves bell.wav Media.
INSTANTIATE_TEST_SUITE_P(
    Files, ClassifyFileTest,
    ::testing::Values(
        KindCase{"Wave", "bell.wav", kWave, false, FileKind::Media},
        // A known name decides, as the multimedia control picks its device by the extension.
        KindCase{"WaveNamedAsText", "bell.txt", kWave, false, FileKind::Other},
        KindCase{"WaveWithoutAnExtension", "bell", kWave, false, FileKind::Media},
        KindCase{"Midi", "tune.mid", MidiBytes(), false, FileKind::Media},
        KindCase{"MidiWithoutItsName", "tune.dat", MidiBytes(), false, FileKind::Media},
        KindCase{"TextNamedLikeAWave", "fake.wav", "just some words\n", false, FileKind::Media},
        KindCase{"TextNamedLikeAVideo", "clip.avi", "just some words\n", false, FileKind::Media},
        KindCase{"TextNamedLikeMidi", "tune.mid", "just some words\n", false, FileKind::Media},
        KindCase{"TextWithoutAnExtension", "notes", "just some words\n", false, FileKind::Other},
        KindCase{"Text", "notes.txt", "just some words\n", false, FileKind::Other},
        KindCase{"UnknownBytesNamedAsSound", "song.mp3", UnknownBytes(), false, FileKind::Media},
        KindCase{"UnknownBytes", "blob.bin", UnknownBytes(), false, FileKind::Other},
        KindCase{"Empty", "empty.wav", QByteArray(), false, FileKind::Empty},
        KindCase{"ShellScript", "run.sh", "#!/bin/sh\necho hi\n", false, FileKind::Program},
        KindCase{"DesktopLauncher", "app.desktop",
                 "[Desktop Entry]\nType=Application\nName=x\nExec=xterm\n", false,
                 FileKind::Program},
        KindCase{"Elf", "tool",
                 QByteArray("\x7F"
                            "ELF\x02\x01\x01",
                            7) +
                     QByteArray(57, '\0'),
                 false, FileKind::Program},
        KindCase{"WindowsProgram", "setup.exe", QByteArray("MZ\x90\x00", 4) + QByteArray(60, '\0'),
                 false, FileKind::Program},
        KindCase{"ExecutableText", "notes.txt", "just some words\n", true, FileKind::Program},
        KindCase{"ExecutableWave", "bell.wav", kWave, true, FileKind::Media},
        // Programs are still recognised by their content under a document's name.
        KindCase{"ScriptNamedAsText", "notes.txt", "#!/bin/sh\necho hi\n", false,
                 FileKind::Program},
        KindCase{"ScriptWithoutAnExtension", "notes", "#!/bin/sh\necho hi\n", false,
                 FileKind::Program}),
    [](const auto& test) { return std::string(test.param.name); });

// A folder exists but cannot be read as a file, so it is told apart from a name with nothing
// behind it.
TEST(ClassifyFile, MissingAndFolders) {
    QTemporaryDir dir;
    EXPECT_EQ(ClassifyFile(QString()), FileKind::Missing);
    EXPECT_EQ(ClassifyFile(dir.filePath(QStringLiteral("none.wav"))), FileKind::Missing);
    EXPECT_EQ(ClassifyFile(dir.path()), FileKind::Unreadable);
}

}  // namespace
