#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <memory>

#include "core/admin/voice_message.h"
#include "core/base/kuroba.h"
#include "core/media/media_control.h"
#include "platform/qt_media_backend.h"
#include "support/scripted_prompter.h"

namespace {

constexpr int kRate = 22050;
constexpr int64_t kBytesPerSecond = kRate * 2;

// The byte at `offset` of the scripted sound: every recorded byte can be checked.
char patternAt(int64_t offset) {
    return static_cast<char>((offset * 7 + offset / 4096) & 0xFF);
}

// A microphone driven by the test: each start writes `bytesPerStart` more bytes of the pattern
// into the sink, in pieces as an audio input delivers them.
class ScriptedCapture final : public PcmCapture {
public:
    explicit ScriptedCapture(int64_t bytesPerStart, int64_t* written)
        : m_bytesPerStart(bytesPerStart), m_written(written) {}
    PcmFormat format() const override { return PcmFormat{kRate, 1, 16, false}; }
    bool start(QIODevice* sink) override {
        QByteArray piece(64 * 1024, '\0');
        for (int64_t left = m_bytesPerStart; left > 0;) {
            const qsizetype n = static_cast<qsizetype>(std::min<int64_t>(left, piece.size()));
            for (qsizetype i = 0; i < n; ++i) piece[i] = patternAt(*m_written + i);
            if (sink->write(piece.constData(), n) != n) return true;  // the device keeps going
            *m_written += n;
            left -= n;
        }
        return true;
    }
    void stop() override {}
    bool failed() const override { return false; }

private:
    int64_t m_bytesPerStart;
    int64_t* m_written;
};

// Resident memory of this process, in bytes.
int64_t residentBytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLongLong() * 1024;
    }
    return -1;
}

uint32_t u32At(const QByteArray& bytes, int at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
    return v;
}

struct Recorder {
    int64_t written = 0;
    int64_t bytesPerStart;
    MediaControl mci;
    explicit Recorder(int64_t perStart)
        : bytesPerStart(perStart), mci(std::make_unique<QtMediaBackend>([this] {
              return std::make_unique<ScriptedCapture>(bytesPerStart, &written);
          })) {}
};

// An hour of recording (about 160 MB) goes to its file as it comes: the memory of the process
// stays flat while recording and while saving, and the file holds every frame.
TEST(StreamedRecording, AnHourLongRecordingKeepsTheMemoryFlat) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("msgv00.wav"));
    const int64_t halfHour = kBytesPerSecond * 1800;
    Recorder r(halfHour);
    constexpr int64_t kFlat = 24 * 1024 * 1024;
    const int64_t before = residentBytes();
    ASSERT_GT(before, 0);

    r.mci.FileName = path;
    r.mci.DeviceType = QStringLiteral("WaveAudio");
    r.mci.Command(QStringLiteral("Open"));
    ASSERT_EQ(r.mci.Error(), 0) << r.mci.ErrorMessage().toStdString();
    r.mci.Command(QStringLiteral("Record"));  // the first half hour
    r.mci.Command(QStringLiteral("Stop"));
    r.mci.Command(QStringLiteral("Record"));  // and the second, after a pause
    ASSERT_EQ(r.mci.Error(), 0);
    EXPECT_LT(residentBytes() - before, kFlat) << "the recording piles up in memory";
    EXPECT_EQ(r.mci.Length(), 3600 * 1000);
    r.mci.Command(QStringLiteral("Stop"));
    r.mci.Command(QStringLiteral("Save"));
    ASSERT_EQ(r.mci.Error(), 0) << r.mci.ErrorMessage().toStdString();
    EXPECT_LT(residentBytes() - before, kFlat) << "the save copies the recording in memory";
    r.mci.Command(QStringLiteral("Close"));

    ASSERT_EQ(r.written, 2 * halfHour);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.size(), 44 + r.written);
    const QByteArray header = file.read(44);
    EXPECT_EQ(header.left(4), QByteArray("RIFF"));
    EXPECT_EQ(u32At(header, 4), 36 + r.written);
    EXPECT_EQ(header.mid(8, 8), QByteArray("WAVEfmt "));
    EXPECT_EQ(u32At(header, 24), static_cast<uint32_t>(kRate));
    EXPECT_EQ(header.mid(36, 4), QByteArray("data"));
    EXPECT_EQ(u32At(header, 40), r.written);
    for (const int64_t at : {int64_t{0}, halfHour - 1, halfHour, halfHour + 12345, r.written - 1}) {
        ASSERT_TRUE(file.seek(44 + at));
        EXPECT_EQ(file.read(1), QByteArray(1, patternAt(at))) << "at " << at;
    }
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".recording")));
}

// Files larger than the limit cannot be written (EFBIG, as on a full disk) while it lasts.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit lim{bytes, m_saved.rlim_max};
        m_ok = setrlimit(RLIMIT_FSIZE, &lim) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    bool ok() const { return m_ok; }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
    bool m_ok = false;
};

struct DiskFullCase {
    const char* name;
    int64_t limitBeyondFile;  // the limit less the size of the complete file
    bool saves;
};
void PrintTo(const DiskFullCase& c, std::ostream* os) {
    *os << c.name;
}

class RecordingOnAFullDisk : public ::testing::TestWithParam<DiskFullCase> {};

// A voice message that does not fit on the disk is reported, and neither a cut file nor the
// temporary file is left; one that just fits is saved whole.
TEST_P(RecordingOnAFullDisk, AFailedRecordingIsToldAndLeavesNoFile) {
    const DiskFullCase& c = GetParam();
    QTemporaryDir dir;
    const int64_t recorded = kBytesPerSecond * 3;
    Recorder r(recorded);
    ScriptedPrompter prompter;
    Kuroba k;
    k.ProgramDir = dir.path() + QStringLiteral("/");
    k.mci.use(r.mci);
    k.prompter.use(prompter);
    const int64_t fileSize = 44 + recorded;
    QString path;
    {
        FileSizeLimit limit(
            static_cast<rlim_t>(std::max<int64_t>(fileSize + c.limitBeyondFile, 0)));
        ASSERT_TRUE(limit.ok());
        path = RecordVoiceMessage(k);
    }
    const QString target = k.ProgramDir + QStringLiteral("msgv00.wav");
    EXPECT_FALSE(QFile::exists(target + QStringLiteral(".recording")));
    if (c.saves) {
        EXPECT_EQ(path, target);
        EXPECT_EQ(QFile(target).size(), fileSize);
        EXPECT_EQ(prompter.shown.size(), 2);  // the two questions only
    } else {
        EXPECT_EQ(path, QString());
        EXPECT_FALSE(QFile::exists(target));
        // Told once, when the recording is opened or when it is saved.
        ASSERT_FALSE(prompter.shown.isEmpty());
        EXPECT_TRUE(prompter.shown.last().startsWith(QStringLiteral("録音できませんでした。\n")))
            << prompter.shown.last().toStdString();
        EXPECT_EQ(prompter.shown.filter(QStringLiteral("録音できませんでした")).size(), 1);
    }
    EXPECT_EQ(r.mci.Mode(), MediaControl::kModeNotOpen);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, RecordingOnAFullDisk,
    ::testing::Values(DiskFullCase{"NothingFits", -44 - kBytesPerSecond * 3, false},
                      DiskFullCase{"HeaderOnly", -kBytesPerSecond * 3, false},
                      DiskFullCase{"OneByteShort", -1, false}, DiskFullCase{"JustFits", 0, true}),
    [](const auto& test) { return std::string(test.param.name); });

// Recording again over an existing wave file replaces it only when the new one is whole.
TEST(RecordingOnAFullDisk, AnExistingWaveFileStaysWholeWhenItsReplacementDoesNotFit) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.wav"));
    const QByteArray old = WaveFileBytes(PcmFormat{}, QByteArray(4410, '\x33'));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    Recorder r(kBytesPerSecond * 2);
    r.mci.FileName = dir.filePath(QStringLiteral("new.wav"));
    r.mci.DeviceType = QStringLiteral("WaveAudio");
    {
        FileSizeLimit limit(static_cast<rlim_t>(kBytesPerSecond));
        ASSERT_TRUE(limit.ok());
        r.mci.Command(QStringLiteral("Open"));
        r.mci.Command(QStringLiteral("Record"));
        r.mci.Command(QStringLiteral("Stop"));
        r.mci.FileName = path;  // saved over the old file
        r.mci.Command(QStringLiteral("Save"));
    }
    EXPECT_EQ(r.mci.Error(), MediaControl::kErrFileWrite);
    r.mci.Command(QStringLiteral("Close"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), old);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("new.wav.recording"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("new.wav"))));
}

}  // namespace
