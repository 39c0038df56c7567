#pragma once
#include <QDialog>
#include <array>
#include <cstdint>

struct Kuroba;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The settings dialog "設定": 12/24-hour display, the clock's three colours (applied at once),
// the shared alarm file, the default alarm, the speaker and top-most choices; restore the
// start-up state, read an alarm-addition file, help. Its autostart box creates or removes the
// desktop's autostart entry at once. Closing it in any way (閉じる, the frame, Escape) takes the
// choices over, once the shared path typed in is one the settings file can hold; the restore
// command hides it without taking them over.
class frmAbout final : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(Kuroba& k, QWidget* parent = nullptr);

    void Form_Load();
    void lblColor_Click(int index);
    void cmdRefIni_Click();
    void cmdDefAlarm_Click();
    void cmdNoSaveENd_Click();
    void Command1_Click();
    void chkAutostart_Click();
    void cmdHelp_Click();
    void cmdClose_Click();
    void cmdCalendar_Click();
    void Form_Unload();

    void done(int result) override;

    // The controls, in the order they are made (the tab order).
    QLabel* const lblName;
    QPushButton* const cmdHelp;
    QLabel* const lblTimeHeading;
    QRadioButton* const opt12;
    QRadioButton* const opt24;
    const std::array<QLabel*, 3> lblColorHeading;
    const std::array<QLabel*, 3> lblColor;  // the clock's fore, back and window colour
    QLabel* const lblSharedHeading;
    QLineEdit* const txtRefIni;
    QPushButton* const cmdRefIni;
    QLabel* const lblAlarmHeading;
    QPushButton* const cmdDefAlarm;
    QLabel* const lblDefAlarm;
    QLabel* const lblDefAlarmMissing;  // says so when the default sound's file is not there
    QCheckBox* const chkMBeep;
    QCheckBox* const chkTopMost;
    QCheckBox* const chkAutostart;  // the desktop's autostart entry exists
    QCheckBox* const chkNotify;     // a desktop notification with every message window
    QCheckBox* const chkRepeat;     // the alarm's sound again and again until the window closes
    QPushButton* const cmdNoSaveENd;
    QPushButton* const Command1;
    QPushButton* const cmdClose;
    // The calendar rung as the read-only group "ｶﾚﾝﾀﾞｰ": an .ics file or an address, with the
    // user name and password the server asks for (the password goes to the secret store only).
    QLabel* const lblCalendarHeading;
    QLineEdit* const txtCalendar;
    QPushButton* const cmdCalendar;
    QLabel* const lblCalendarUser;
    QLineEdit* const txtCalendarUser;
    QLabel* const lblCalendarPassword;
    QLineEdit* const txtCalendarPassword;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void connectControls();
    void separator(int index, int top);
    // A swatch shows its colour as its back colour, "Click" in black or white over it.
    static void setSwatch(QLabel* swatch, int32_t colour);
    static int32_t swatchColour(const QLabel* swatch);
    void showDefaultAlarm();
    void unloadOnce();
    // A shared path the settings file cannot hold is refused with a message: false then.
    bool refuseUnstorableSharedPath(const QString& path);
    // False (with the message) while the shared path typed in cannot be stored.
    bool mayClose();
    // Takes the calendar typed in; a source this clock cannot read is refused with a message.
    void applyCalendarSource();
    // A user name and password belong to an address only.
    void showCalendarLogin();

    Kuroba& m_k;
    bool m_finished = false;  // unloaded, or hidden by the restore command
};
