#include "platform/midi_synth.h"

#include <fluidsynth.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "core/base/regular_file.h"

namespace {

fluid_settings_t* settingsOf(void* p) {
    return static_cast<fluid_settings_t*>(p);
}
fluid_synth_t* synthOf(void* p) {
    return static_cast<fluid_synth_t*>(p);
}
fluid_player_t* playerOf(void* p) {
    return static_cast<fluid_player_t*>(p);
}

// fluidsynth's own messages would go to the terminal; the control reports failures itself.
void quietLog(int, const char*, void*) {}

}  // namespace

MidiSynth::MidiSynth() = default;

MidiSynth::~MidiSynth() {
    close();
    if (m_synth) delete_fluid_synth(synthOf(m_synth));
    if (m_settings) delete_fluid_settings(settingsOf(m_settings));
}

bool MidiSynth::IsMidiFile(const QString& path) {
    QFile file;
    if (!OpenRegularFile(file, path)) return false;
    return file.read(4) == QByteArrayLiteral("MThd");
}

QString MidiSynth::SoundFontPath() {
    for (const char* candidate :
         {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2"}) {
        const QString path = QString::fromLatin1(candidate);
        if (QFileInfo(path).isReadable()) return path;
    }
    return {};
}

bool MidiSynth::warmUp() {
    if (m_synth) return true;
    if (m_failedToWarm) return false;
    m_failedToWarm = true;
    const QString font = SoundFontPath();
    if (font.isEmpty()) return false;
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, quietLog, nullptr);
    fluid_settings_t* settings = new_fluid_settings();
    if (!settings) return false;
    fluid_settings_setstr(settings, "audio.driver", "pulseaudio");
    fluid_settings_setstr(settings, "audio.pulseaudio.media-role", "event");
    // Short periods: the first note reaches the output within a few milliseconds.
    fluid_settings_setint(settings, "audio.period-size", 512);
    fluid_settings_setint(settings, "audio.periods", 4);
    fluid_synth_t* synth = new_fluid_synth(settings);
    if (!synth || fluid_synth_sfload(synth, font.toLocal8Bit().constData(), 1) == FLUID_FAILED) {
        if (synth) delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        return false;
    }
    m_settings = settings;
    m_synth = synth;
    m_failedToWarm = false;
    return true;
}

bool MidiSynth::open(const QString& path) {
    close();
    if (!IsMidiFile(path) || !warmUp()) return false;
    const QByteArray local = path.toLocal8Bit();
    if (!fluid_is_midifile(local.constData())) return false;
    fluid_player_t* player = new_fluid_player(synthOf(m_synth));
    if (!player) return false;
    if (fluid_player_add(player, local.constData()) != FLUID_OK) {
        delete_fluid_player(player);
        return false;
    }
    m_player = player;
    m_playedBefore = 0;
    return true;
}

MediaFault MidiSynth::play() {
    if (!m_player) return MediaFault::InvalidFile;
    if (!m_driver) {
        // The stream exists only while a medium is open, so an idle clock holds none.
        m_driver = new_fluid_audio_driver(settingsOf(m_settings), synthOf(m_synth));
        if (!m_driver) return MediaFault::NoDevice;
    }
    if (fluid_player_play(playerOf(m_player)) != FLUID_OK) return MediaFault::InvalidFile;
    m_playing = true;
    m_playedFor.start();
    return MediaFault::None;
}

void MidiSynth::stop() {
    if (!m_player || !m_playing) return;
    fluid_player_stop(playerOf(m_player));
    fluid_synth_all_notes_off(synthOf(m_synth), -1);
    m_playedBefore += m_playedFor.elapsed();
    m_playing = false;
}

void MidiSynth::close() {
    if (m_player) fluid_player_stop(playerOf(m_player));
    // The driver's thread renders the synthesizer, and with it runs the player's timer: it is
    // ended before the player goes, or it may still call into a player already freed.
    if (m_driver) {
        delete_fluid_audio_driver(static_cast<fluid_audio_driver_t*>(m_driver));
        m_driver = nullptr;
    }
    if (m_player) {
        delete_fluid_player(playerOf(m_player));
        m_player = nullptr;
    }
    if (m_synth) {
        fluid_synth_all_sounds_off(synthOf(m_synth), -1);
        fluid_synth_system_reset(synthOf(m_synth));
    }
    m_playing = false;
    m_playedBefore = 0;
}

MediaProgress MidiSynth::progress() const {
    MediaProgress p;
    if (!m_player) return p;
    // The player's clock moves only as the synthesizer renders for the output: until then
    // nothing has been heard.
    const bool heard = fluid_player_get_current_tick(playerOf(m_player)) > 0 || m_playedBefore > 0;
    if (heard)
        p.position = std::max<qint64>(1, m_playedBefore + (m_playing ? m_playedFor.elapsed() : 0));
    // A paused player reports itself done as well: only a playing one can have ended.
    p.ended = m_playing && fluid_player_get_status(playerOf(m_player)) == FLUID_PLAYER_DONE;
    if (p.ended) p.length = p.position;
    return p;
}
