/*
 * Runs the settings dialog: it fills the controls from the shared Kuroba state, reacts to them,
 * and writes the choices back when the dialog closes. Colours, the autostart entry and the default
 * alarm are handled as soon as their control is used, while the other fields wait for
 * Form_Unload(). The ways of closing go through mayClose(), which can keep the dialog open, and
 * then unloadOnce(), which runs Form_Unload() a single time. m_finished ties these together: it is
 * set by the first unload or by the restore command, and from then on nothing more is stored.
 */
#include "ui/settings/frm_about.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include "core/admin/alarm_commit.h"
#include "core/admin/calendar_transfer.h"
#include "core/base/alarm_host.h"
#include "core/base/kuroba.h"
#include "core/base/prompter.h"
#include "core/calendar/calendar_check.h"
#include "core/calendar/calendar_password.h"
#include "core/calendar/calendar_source.h"
#include "core/dialogs/file_box.h"
#include "core/engine/clock_tick.h"
#include "core/store/own_options_state.h"
#include "core/store/settings_file.h"
#include "core/store/settings_format.h"
#include "core/store/shared_alarms.h"
#include "core/store/startup.h"
#include "core/store/stored_path.h"
#include "platform/autostart.h"
#include "ui/alarm_admin/frm_mount.h"
#include "ui/widgets/focus_mark.h"
#include "ui/widgets/window_helpers.h"

namespace {

const QString kRestoreQuestion = QStringLiteral("本当に元に戻していいですか？");
const QString kOwnFileNotShared =
    QStringLiteral("この時計の設定ファイルは共有アラームファイルにできません。");
const QString kAutostartFailed = QStringLiteral("ログイン時の起動を設定できませんでした。");
const QString kSharedFileField = QStringLiteral("共有アラームファイル");
// The alarm rings with the fallback beeps meanwhile.
const QString kDefaultSoundMissing = QStringLiteral("このファイルがありません");

}  // namespace

// The 12/24-hour, top-most, speaker, notification and repeat controls have no handler here,
// because Form_Unload() reads them when the dialog closes.
void frmAbout::connectControls() {
    connect(cmdRefIni, &QPushButton::clicked, this, &frmAbout::cmdRefIni_Click);
    connect(cmdDefAlarm, &QPushButton::clicked, this, &frmAbout::cmdDefAlarm_Click);
    connect(cmdNoSaveENd, &QPushButton::clicked, this, &frmAbout::cmdNoSaveENd_Click);
    connect(Command1, &QPushButton::clicked, this, &frmAbout::Command1_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmAbout::cmdHelp_Click);
    connect(chkAutostart, &QCheckBox::clicked, this, &frmAbout::chkAutostart_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmAbout::cmdClose_Click);
    connect(cmdCalendar, &QPushButton::clicked, this, &frmAbout::cmdCalendar_Click);
    connect(txtCalendar, &QLineEdit::textChanged, this, &frmAbout::showCalendarLogin);
    for (QLabel* swatch : lblColor) {
        // In the Tab cycle like a button: the focus shows on it, Space or Enter opens the
        // colour dialog.
        swatch->setFocusPolicy(Qt::StrongFocus);
        new FocusMark(swatch, swatch);
        // A QLabel has no clicked signal, so eventFilter() turns its key and mouse events into
        // calls of lblColor_Click().
        swatch->installEventFilter(this);
    }
}

void frmAbout::Form_Load() {
    const bool hour24 = HasOption(m_k.settings.OptionFlags, kOption24Hour);
    opt24->setChecked(hour24);
    opt12->setChecked(!hour24);
    chkTopMost->setChecked(!HasOption(m_k.settings.OptionFlags, kOptionNotOnTop));
    // The order must match lblColor and the switch in lblColor_Click(): text colour, text
    // background, window background.
    const int32_t colours[] = {m_k.host->labelForeColour(), m_k.host->labelBackColour(),
                               m_k.host->windowBackColour()};
    for (size_t i = 0; i < lblColor.size(); ++i) {
        setSwatch(lblColor[i], colours[i]);
    }
    txtRefIni->setText(m_k.settings.SharedAlarmFile);
    txtCalendar->setText(m_k.options.calendarSource);
    txtCalendarUser->setText(m_k.options.calendarUser);
    // setText() emits textChanged only when the text differs, so with an empty calendar source the
    // login fields would stay enabled without this call.
    showCalendarLogin();
    showDefaultAlarm();
    // The setting is the inverse of the box: BeepOnce 0 means ticked. Form_Unload() turns it back
    // the same way.
    chkMBeep->setChecked(m_k.settings.BeepOnce == 0);
    chkAutostart->setChecked(AutostartEnabled());
    chkNotify->setChecked(m_k.options.desktopNotifications);
    chkRepeat->setChecked(m_k.options.repeatSound);
    CenterForm(this);
}

void frmAbout::showDefaultAlarm() {
    // The last entry of Alarms serves as the default alarm. With no alarms the sound is empty, and
    // the line stays blank.
    const QString sound = m_k.AlarmCount() > 0 ? m_k.Alarms.back().SoundFile : QString();
    // A default sound that is not there rings as beeps: the line says so before it happens.
    const QString played = ResolveSoundPath(sound, {m_k.ProgramDir, m_k.ShippedDir});
    // An empty path is not reported as missing, since no file was asked for.
    const bool missing = !played.isEmpty() && !QFileInfo::exists(played);
    lblDefAlarm->setText(sound);
    lblDefAlarmMissing->setText(missing ? kDefaultSoundMissing : QString());
    lblDefAlarmMissing->setVisible(missing);
    // A tip is read as markup when it looks like it: the path goes in escaped.
    lblDefAlarm->setToolTip(sound.isEmpty() ? QString()
                                            : QStringLiteral("<p style='white-space:pre'>") +
                                                  sound.toHtmlEscaped() + QStringLiteral("</p>"));
}

void frmAbout::lblColor_Click(int index) {
    // The index picks both a swatch and a host colour, so one outside the array is dropped before
    // either is touched.
    if (index < 0 || index >= static_cast<int>(lblColor.size())) return;
    const int32_t colour = PickColor(m_k, swatchColour(lblColor[index]));
    // -1 means that no colour was chosen. A colour in 0x00BBGGRR form is not negative, so the two
    // cannot be confused.
    if (colour == -1) return;
    setSwatch(lblColor[index], colour);
    switch (index) {
        case 0:
            m_k.host->setLabelForeColour(colour);
            break;
        case 1:
            m_k.host->setLabelBackColour(colour);
            break;
        default:
            m_k.host->setWindowBackColour(colour);
            break;
    }
}

void frmAbout::cmdRefIni_Click() {
    const QList<FileFilter> filters{
        {QStringLiteral("ペロリーｱﾗｰﾑﾌｧｲﾙ"), QStringLiteral("zanbel.ini")}};
    QString name;
    // The path is checked only after a file was picked, so cancelling brings no message. The name
    // goes into the text box alone; Form_Unload() stores it.
    if (OpenFileDialog(m_k, QStringLiteral("アラーム用のファイル"), filters, name) &&
        refuseUnstorableSharedPath(name)) {
        txtRefIni->setText(name);
    }
}

void frmAbout::cmdDefAlarm_Click() {
    // Without this check an empty list would give index -1 below.
    if (m_k.AlarmCount() < 1) return;
    m_k.Alarms[m_k.AlarmCount() - 1].GroupIndex = 0;
    CommitAlarm(m_k, static_cast<int16_t>(m_k.AlarmCount() - 1));
    showDefaultAlarm();
}

void frmAbout::cmdNoSaveENd_Click() {
    if (!m_k.prompter->askOkCancel(kRestoreQuestion, Prompter::Icon::Exclamation)) {
        return;
    }
    RestoreStartupState(m_k);
    RefreshNextAlarm(m_k);
    // The choices made in the dialog are dropped with it.
    m_finished = true;
    // hide() does not pass through done() or closeEvent(). Should either run later, m_finished
    // stops Form_Unload() from writing the fields over the restored state.
    hide();
}

void frmAbout::Command1_Click() {
    ReadAlarmAdditionOrCalendarFile(m_k);
    RefreshNextAlarm(m_k);
}

// Takes effect at once: the entry is a file of the desktop's, not a choice of the settings file,
// so neither closing nor the restore command touches it.
void frmAbout::chkAutostart_Click() {
    QString error;
    // The box has already changed when clicked arrives, so isChecked() is the state the user
    // wants, not the one in force.
    const bool done =
        chkAutostart->isChecked() ? EnableAutostart(m_k, &error) : DisableAutostart(&error);
    if (!done)
        m_k.prompter->tell(kAutostartFailed + QLatin1Char('\n') + error,
                           Prompter::Icon::Exclamation);
    // Shows what is really set: if enabling failed and no entry exists, the tick goes away again.
    // setChecked() does not emit clicked, so this does not run the handler a second time.
    chkAutostart->setChecked(AutostartEnabled());
}

void frmAbout::cmdHelp_Click() {
    ShowHelp(m_k, HelpPage::Settings);
}

void frmAbout::cmdClose_Click() {
    close();
}

void frmAbout::Form_Unload() {
    // The flags are built from zero, so OptionFlags holds at most these two bits afterwards.
    int16_t flags = opt12->isChecked() ? 0 : kOption24Hour;
    if (!chkTopMost->isChecked()) flags |= kOptionNotOnTop;
    m_k.settings.OptionFlags = flags;

    const QString shared = txtRefIni->text();
    // An unchanged path is neither checked nor reloaded. An emptied field counts as a change and
    // is stored like another path.
    if (shared != m_k.settings.SharedAlarmFile && refuseUnstorableSharedPath(shared)) {
        // The clock's own settings file is refused here, not in mayClose(), so the dialog still
        // closes and the other choices are still taken over.
        if (!shared.isEmpty() && shared == m_k.SettingsPath) {
            m_k.prompter->tell(kOwnFileNotShared, Prompter::Icon::Exclamation);
        } else {
            m_k.settings.SharedAlarmFile = shared;
            ReloadSharedAlarms(m_k);
        }
    }
    m_k.settings.BeepOnce = chkMBeep->isChecked() ? 0 : 1;
    OwnOptions options = m_k.options;
    options.desktopNotifications = chkNotify->isChecked();
    options.repeatSound = chkRepeat->isChecked();
    // The choices go into a copy first, so the options are saved only when one of them differs.
    if (options != m_k.options) {
        m_k.options = options;
        SaveOwnOptions(m_k);
    }
    applyCalendarSource();
    // Comes last because both the shared file and the calendar may have been replaced above.
    RefreshNextAlarm(m_k);
}

void frmAbout::cmdCalendar_Click() {
    const QList<FileFilter> filters{{QStringLiteral("iCalendar"), QStringLiteral("*.ics")}};
    QString name = txtCalendar->text();
    if (OpenFileDialog(m_k, QStringLiteral("カレンダーのファイル"), filters, name))
        txtCalendar->setText(name);
}

void frmAbout::showCalendarLogin() {
    // Trimmed as in applyCalendarSource(), so the login fields are enabled for the same text whose
    // login is read there.
    const bool address = IsCalendarAddress(txtCalendar->text().trimmed());
    for (QWidget* w :
         {static_cast<QWidget*>(lblCalendarUser), static_cast<QWidget*>(txtCalendarUser),
          static_cast<QWidget*>(lblCalendarPassword), static_cast<QWidget*>(txtCalendarPassword)})
        w->setEnabled(address);
}

void frmAbout::applyCalendarSource() {
    const QString source = txtCalendar->text().trimmed();
    const bool address = IsCalendarAddress(source);
    // A file drops the user name, and a missing user name drops the password, whatever the
    // disabled fields still contain.
    const QString user = address ? txtCalendarUser->text().trimmed() : QString();
    const QString password = address && !user.isEmpty() ? txtCalendarPassword->text() : QString();
    txtCalendarPassword->clear();  // nothing of it stays in the dialog
    // The password field is not filled from stored data, so empty means that none was typed. A new
    // password for the same source and user does not return here and reaches
    // KeepCalendarPassword().
    if (source == m_k.options.calendarSource && user == m_k.options.calendarUser &&
        password.isEmpty())
        return;
    const QString problem = address ? CalendarAddressProblem(source) : QString();
    if (!problem.isEmpty()) {
        m_k.prompter->tell(problem, Prompter::Icon::Exclamation);
        return;
    }
    QString error;
    if (!SetCalendarSource(m_k, source, user, &error)) {
        m_k.prompter->tell(error, Prompter::Icon::Exclamation);
        return;
    }
    if (password.isEmpty()) return;
    // Comes after SetCalendarSource() has succeeded: the call gets no address or user of its own,
    // and a refused source must not leave a password behind.
    const QString unkept = KeepCalendarPassword(m_k, password);
    if (!unkept.isEmpty()) m_k.prompter->tell(unkept, Prompter::Icon::Exclamation);
}

// Returns true when the path can be stored, so callers can put it last in an && chain and the
// message appears only if the earlier conditions held.
bool frmAbout::refuseUnstorableSharedPath(const QString& path) {
    const QString reason = UnstorableTextReason(path, kSharedFileField);
    if (reason.isEmpty()) return true;
    m_k.prompter->tell(reason, Prompter::Icon::Exclamation);
    return false;
}

bool frmAbout::mayClose() {
    // An unchanged path lets the dialog close without a check. Once m_finished is set, a second
    // pass through here brings no second message.
    if (m_finished || txtRefIni->text() == m_k.settings.SharedAlarmFile ||
        refuseUnstorableSharedPath(txtRefIni->text()))
        return true;
    // The dialog stays open until the path is fixed: nothing of it is stored meanwhile.
    txtRefIni->setFocus();
    txtRefIni->selectAll();
    return false;
}

void frmAbout::unloadOnce() {
    if (m_finished) return;
    // Set before Form_Unload(), which can show messages: a close request arriving while one is
    // open must not start the unload again.
    m_finished = true;
    Form_Unload();
}

// 閉じる, the frame's close button and Escape all end here.
void frmAbout::done(int result) {
    // Returning before QDialog::done() keeps the dialog open with its fields as typed.
    if (!mayClose()) return;
    unloadOnce();
    QDialog::done(result);
}

void frmAbout::closeEvent(QCloseEvent* event) {
    if (!mayClose()) return event->ignore();
    unloadOnce();
    // For a visible dialog the base class calls reject(), which comes back through done().
    // m_finished is set by then, so that pass stores nothing.
    QDialog::closeEvent(event);
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool presses = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
        // Other keys skip the loop and reach the base class, so Tab still moves the focus.
        for (size_t i = 0; presses && i < lblColor.size(); ++i) {
            if (watched == lblColor[i]) {
                lblColor_Click(static_cast<int>(i));
                // True consumes the event; the label does not see it as well.
                return true;
            }
        }
    }
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (size_t i = 0; i < lblColor.size(); ++i) {
            if (watched == lblColor[i]) {
                lblColor_Click(static_cast<int>(i));
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
