#pragma once
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "clock_process.h"
#include "support/audio_probe.h"

inline constexpr int kMonitorRate = 22050;

// Records what the program puts on the speakers into a file, without needing our event loop.
class MonitorRecording {
public:
    explicit MonitorRecording(const QString& path) : m_path(path) {
        m_parec.setStandardOutputFile(path);
        m_parec.start(QStringLiteral("parec"),
                      {QStringLiteral("--device=@DEFAULT_MONITOR@"), QStringLiteral("--raw"),
                       QStringLiteral("--format=s16le"), QStringLiteral("--channels=1"),
                       QStringLiteral("--rate=%1").arg(kMonitorRate)});
        // Started once the recording grows: the sink's monitor delivers even its silence.
        m_started = m_parec.waitForStarted(kEventTimeoutMs) &&
                    WaitFor([this] { return QFileInfo(m_path).size() > 0; }, kEventTimeoutMs);
    }
    ~MonitorRecording() {
        m_parec.terminate();
        m_parec.waitForFinished(5000);
    }
    bool started() const { return m_started; }
    // What has been recorded so far.
    std::vector<int16_t> samples() const {
        QFile f(m_path);
        if (!f.open(QIODevice::ReadOnly)) return {};
        QByteArray bytes = f.readAll();
        bytes.chop(bytes.size() % 2);
        return SamplesOf(bytes);
    }
    // The strongest level of `frequency` in any half second recorded so far.
    double loudestTone(double frequency) const {
        const std::vector<int16_t> all = samples();
        constexpr size_t kWindow = kMonitorRate / 2;
        double loudest = 0;
        for (size_t at = 0; at + kWindow <= all.size(); at += kWindow / 2) {
            const std::vector<int16_t> part(
                all.begin() + static_cast<std::ptrdiff_t>(at),
                all.begin() + static_cast<std::ptrdiff_t>(at + kWindow));
            loudest = std::max(loudest, ToneLevel(part, kMonitorRate, frequency));
        }
        return loudest;
    }

private:
    QString m_path;
    QProcess m_parec;
    bool m_started = false;
};
