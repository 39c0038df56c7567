/*
 * Writes the options file, reads it back and feeds the reader input it can't use, each time in a
 * fresh temporary folder. Reading reports no error: a missing file, a value that can't be read or
 * something that isn't a regular file gives the default options. Writing does report, through its
 * return value and an optional FileFailure that names the path.
 */
#include "core/store/own_options_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

class OwnOptionsFile : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(kOwnOptionsFileName); }
    void writeText(const QByteArray& text) const {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QTemporaryDir dir;
};

// The address and the user name contain Japanese characters, so the comparison also covers the
// text encoding on the way out and back.
TEST_F(OwnOptionsFile, WhatIsWrittenIsReadBack) {
    OwnOptions options;
    options.desktopNotifications = false;
    options.repeatSound = true;
    options.snoozeMinutes = 17;
    options.calendarSource = QStringLiteral("https://example.invalid/cal/予定.ics");
    options.calendarUser = QStringLiteral("やまだ");
    ASSERT_TRUE(WriteOwnOptions(path(), options));
    EXPECT_EQ(ReadOwnOptions(path()), options);
}

TEST_F(OwnOptionsFile, AMissingFileGivesTheDefaults) {
    EXPECT_EQ(ReadOwnOptions(path()), OwnOptions{});
}

// A bad value leaves its own option at the default. For the snooze, 0 and 61 are both out of
// range, and a word in place of a number is treated the same way.
TEST_F(OwnOptionsFile, ValuesThatCannotBeReadKeepTheirDefaults) {
    struct Case {
        const char* text;
    } cases[] = {
        {"[notifications]\ndesktop=maybe\n[sound]\nrepeatUntilClosed=2\n[snooze]\nminutes=0\n"},
        {"[snooze]\nminutes=61\n"},
        {"[snooze]\nminutes=five\n"},
        {"\xff\xfe\x00garbage\n=\n[[[\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        writeText(QByteArray(c.text));
        EXPECT_EQ(ReadOwnOptions(path()), OwnOptions{});
    }
}

// Opening a FIFO for reading normally waits until someone opens it for writing. No one does here,
// so a reader that opened it that way would hang the test instead of failing it.
TEST_F(OwnOptionsFile, AFifoInItsPlaceIsNotOpened) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
    EXPECT_EQ(ReadOwnOptions(path()), OwnOptions{});
}

TEST_F(OwnOptionsFile, AFailedWriteIsReported) {
    // The folder "missing" is never created, so the file can't be created in it.
    const QString nowhere = dir.filePath(QStringLiteral("missing/") + kOwnOptionsFileName);
    FileFailure failure;
    EXPECT_FALSE(WriteOwnOptions(nowhere, OwnOptions{}, &failure));
    EXPECT_EQ(failure.path, nowhere);
    EXPECT_FALSE(QFile::exists(nowhere));
}

}  // namespace
