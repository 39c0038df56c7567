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
// Controls carry their names as object names (opt24, lblColor0, txtRefIni ...).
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
    void Form_Unload();

    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    // A swatch shows its colour as its back colour, "Click" in black or white over it.
    static void setSwatch(QLabel* swatch, int32_t colour);
    static int32_t swatchColour(const QLabel* swatch);
    void showDefaultAlarm();
    void unloadOnce();
    // A shared path the settings file cannot hold is refused with a message: false then.
    bool refuseUnstorableSharedPath(const QString& path);
    // False (with the message) while the shared path typed in cannot be stored.
    bool mayClose();

    Kuroba& m_k;
    bool m_finished = false;  // unloaded, or hidden by the restore command
    QRadioButton* m_opt12 = nullptr;
    QRadioButton* m_opt24 = nullptr;
    std::array<QLabel*, 3> m_lblColor{};
    QLineEdit* m_txtRefIni = nullptr;
    QPushButton* m_cmdRefIni = nullptr;
    QPushButton* m_cmdDefAlarm = nullptr;
    QLabel* m_lblDefAlarm = nullptr;
    QCheckBox* m_chkMBeep = nullptr;
    QCheckBox* m_chkTopMost = nullptr;
    QCheckBox* m_chkAutostart = nullptr;  // the desktop's autostart entry exists
    QPushButton* m_cmdNoSaveENd = nullptr;
    QPushButton* m_Command1 = nullptr;
    QPushButton* m_cmdHelp = nullptr;
    QPushButton* m_cmdClose = nullptr;
};
