/*
 * Writes and reads the text that names a lock's holder, and tells whether that holder still runs
 * on this machine. Self() gathers the fields, text() writes them one per line, and Parse() reads
 * them back, leaving those a shorter text lacks at their defaults. aliveHere() compares the stored
 * start time with a fresh one from StartTimeOf(), so the format of that value must stay the same
 * for both.
 */
#include "platform/lock_owner.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QSysInfo>

namespace {

const QByteArray kCommandWord = QByteArrayLiteral("command");
const QByteArray kClockWord = QByteArrayLiteral("clock");

// The kernel counts start times from boot, so the same number can recur after a restart; the boot
// id tells them apart.
QByteArray bootId() {
    QFile f(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().trimmed();
}

}  // namespace

QByteArray LockOwner::StartTimeOf(qint64 pid) {
    if (pid <= 0) return {};
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray stat = f.readAll();
    // The command name in parentheses may hold spaces: the fields are counted after its end.
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0) return {};
    // Skips the parenthesis and the space: in "12 (a b) S 1" the first field is "S".
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    // Field 22 of the line is the start time; the fields here begin with field 3.
    if (fields.size() < 20) return {};
    return bootId() + '/' + fields.at(19);
}

LockOwner LockOwner::Self(Kind kind) {
    LockOwner o;
    o.pid = QCoreApplication::applicationPid();
    o.application = QCoreApplication::applicationName();
    o.host = QSysInfo::machineHostName();
    o.machineId = QSysInfo::machineUniqueId();
    o.startTime = StartTimeOf(o.pid);
    o.kind = kind;
    return o;
}

QByteArray LockOwner::text() const {
    return QByteArray::number(pid) + '\n' + application.toUtf8() + '\n' + host.toUtf8() + '\n' +
           machineId + '\n' + startTime + '\n' +
           (kind == Kind::Command ? kCommandWord : kClockWord) + '\n';
}

std::optional<LockOwner> LockOwner::Parse(const QByteArray& text) {
    if (!text.endsWith('\n')) return std::nullopt;  // cut off while it was written
    const QList<QByteArray> lines = text.split('\n');
    // The final newline adds an empty piece, so three lines give four pieces, and a fourth line
    // needs more than four.
    if (lines.size() < 4) return std::nullopt;
    LockOwner o;
    bool ok = false;
    o.pid = lines.at(0).toLongLong(&ok);
    if (!ok || o.pid <= 0) return std::nullopt;
    o.application = QString::fromUtf8(lines.at(1));
    o.host = QString::fromUtf8(lines.at(2));
    if (lines.size() > 4) o.machineId = lines.at(3);
    if (lines.size() > 5) o.startTime = lines.at(4);
    if (lines.size() > 6 && lines.at(5) == kCommandWord) o.kind = Kind::Command;
    return o;
}

bool LockOwner::onThisMachine() const {
    if (host != QSysInfo::machineHostName()) return false;
    return machineId.isEmpty() || machineId == QSysInfo::machineUniqueId();
}

bool LockOwner::aliveHere() const {
    if (!onThisMachine()) return false;
    const QByteArray now = StartTimeOf(pid);
    if (now.isEmpty()) return false;
    // Without a stored start time, a running process with this id counts as the owner.
    return startTime.isEmpty() || now == startTime;
}
