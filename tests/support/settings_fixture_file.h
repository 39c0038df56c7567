/*
 * Builds the bytes of a settings file from plain fields, so that a test can hand a reader exactly
 * the content it wants. A test fills a FixtureFile, usually with records from the helper functions
 * at the end, and calls bytes(), which appends the parts in one fixed order. The counts in the
 * file come from the container sizes, so they cannot disagree with the entries that follow them.
 */
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <utility>
#include <vector>

#include "support/file_bytes.h"

// A settings file in the current format, described field by field and laid out with FileBytes
// (never with the writer under test). Defaults are those of a fresh save.
struct FixtureRecord {
    double ring = 0, step = 0, mask = 0, end = 0, period = 0;
    int32_t group = 0;
    QString sound, message;
};

struct FixtureFile {
    // Has bit 0x8000 set, so by default bytes() writes the optional block from the window position
    // to `beepOnce`.
    int16_t options = static_cast<int16_t>(0x8000);
    QString am = QStringLiteral("午前"), pm = QStringLiteral("午後"), hour24;
    float left = 1500, top = 1500;
    int32_t text = 65280, labelBack = 0, windowBack = 4144959;
    QString sharedFile;
    double doneTime = 0;
    int32_t beepOnce = 0;
    std::vector<FixtureRecord> records;
    QStringList groups;
    QStringList history;
    std::vector<std::pair<QString, double>> notices;

    // Where each part ends, for tests that cut the file short.
    struct Ends {
        qsizetype am = 0, windowBlock = 0, sharedFile = 0, beepOnce = 0;
        std::vector<qsizetype> records, groups, history, notices;
    };

    QByteArray bytes(Ends* ends = nullptr) const {
        Ends e;
        FileBytes f;
        f.i16(1).str("Kuroba-Clock 973a AlarmData").i16(options);
        f.text(am);
        e.am = f.size();
        f.text(pm).text(hour24);
        // When the bit is clear, none of this is written and the three offsets taken here stay 0
        // in Ends.
        if (static_cast<uint16_t>(options) & 0x8000) {
            f.f32(left).f32(top).i32(text).i32(labelBack).i32(windowBack);
            e.windowBlock = f.size();
            f.text(sharedFile);
            e.sharedFile = f.size();
            f.f64(doneTime).i32(beepOnce);
            e.beepOnce = f.size();
        }
        f.i32(static_cast<int32_t>(records.size()));
        for (const FixtureRecord& r : records) {
            f.f64(r.ring).f64(r.step).f64(r.mask).f64(r.end).f64(r.period).i32(r.group);
            f.text(r.sound).text(r.message);
            e.records.push_back(f.size());
        }
        f.i32(static_cast<int32_t>(groups.size()));
        for (const QString& g : groups) {
            f.text(g);
            e.groups.push_back(f.size());
        }
        // History and notices carry 16-bit counts, unlike the 32-bit counts of records and groups,
        // so keep both lists at 32767 entries or fewer.
        f.i16(static_cast<int16_t>(history.size()));
        for (const QString& h : history) {
            f.text(h);
            e.history.push_back(f.size());
        }
        f.i16(static_cast<int16_t>(notices.size()));
        for (const auto& [notice, expiry] : notices) {
            f.text(notice).f64(expiry);
            e.notices.push_back(f.size());
        }
        if (ends) *ends = e;
        return f.bytes();
    }
};

inline FixtureRecord FixtureAlarm(double ring, const QString& message, int32_t group = 0) {
    FixtureRecord r;
    r.ring = ring;
    // A one-time alarm: it ends at the moment it rings, and step, mask and period stay 0.
    r.end = ring;
    r.message = message;
    r.group = group;
    return r;
}

inline FixtureRecord FixtureDefaultAlarm() {
    FixtureRecord r = FixtureAlarm(2958465.999988426, QStringLiteral("#defaultbeep"));
    r.sound = QStringLiteral("/opt/pellory/default.wav");
    return r;
}
