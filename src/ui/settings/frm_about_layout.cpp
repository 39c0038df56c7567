// The controls of the settings dialog, placed in twips.
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/fonts.h"
#include "platform/twips.h"
#include "platform/twips_control.h"
#include "ui/settings/frm_about.h"

namespace {

struct Twips {
    int left, top, width, height;
};

constexpr int kClientWidth = 5640;
constexpr int kClientHeight = 6000;

constexpr int32_t kWhite = VbRgb(255, 255, 255);
constexpr int32_t kBlack = VbRgb(0, 0, 0);
constexpr int32_t kDarkGrey = VbRgb(64, 64, 64);
constexpr int32_t kLineGrey = VbRgb(128, 128, 128);

template <typename W>
W* control(QWidget* parent, const char* name, const QString& text, const Twips& t) {
    auto* w = MakeTwipsControl<W>(parent, name, t.left, t.top, t.width, t.height);
    w->setText(text);
    return w;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, const Twips& t) {
    auto* l = control<QLabel>(parent, name, text, t);
    l->setTextFormat(Qt::PlainText);  // some show the user's paths
    SetWidgetColours(l, kWhite, kDarkGrey);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, const Twips& t) {
    auto* b = control<QPushButton>(parent, name, text, t);
    // No default button: Enter clicks only the button that has the focus.
    b->setAutoDefault(false);
    return b;
}

// Check boxes and option buttons: white text on the dialog, a white square to tick.
template <typename W>
W* choice(QWidget* parent, const char* name, const QString& text, const Twips& t) {
    auto* w = control<W>(parent, name, text, t);
    SetCheckBoxColours(w, kWhite, kDarkGrey);
    return w;
}

void separator(QWidget* parent, int top) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    QPalette pal = line->palette();
    pal.setColor(QPalette::WindowText, ColorFromVb(kLineGrey));
    line->setPalette(pal);
    PlaceTwips(line, 120, top, kClientWidth - 240, 30);
}

}  // namespace

void frmAbout::setSwatch(QLabel* swatch, int32_t colour) {
    const QColor c = ColorFromVb(colour);
    SetWidgetColours(swatch, c.lightness() < 128 ? kWhite : kBlack, colour);
}

int32_t frmAbout::swatchColour(const QLabel* swatch) {
    return WidgetBackColour(swatch);
}

void frmAbout::buildControls() {
    setWindowTitle(QStringLiteral("設定"));
    setFont(JapaneseFont(kMsPGothic, 9));
    SetWindowBackColour(this, kDarkGrey);
    setFixedSize(TwipsToPixels(kClientWidth), TwipsToPixels(kClientHeight));

    QLabel* name = label(this, "lblName", QStringLiteral("ペロリー"), {240, 120, 3000, 480});
    name->setFont(JapaneseFont(kMsPMincho, 16, true));
    m_cmdHelp = button(this, "cmdHelp", QStringLiteral("?"), {4920, 180, 480, 375});
    separator(this, 720);

    label(this, "lblTimeHeading", QStringLiteral("時刻表示"), {240, 840, 3000, 255});
    m_opt12 =
        choice<QRadioButton>(this, "opt12", QStringLiteral("12時間表示"), {480, 1140, 2160, 300});
    m_opt24 =
        choice<QRadioButton>(this, "opt24", QStringLiteral("24時間表示"), {2880, 1140, 2160, 300});
    separator(this, 1560);

    const QString colourNames[] = {QStringLiteral("時計の文字色"), QStringLiteral("文字の背景色"),
                                   QStringLiteral("枠の色")};
    for (int i = 0; i < 3; ++i) {
        const int left = 240 + i * 1800;
        const QByteArray heading = "lblColorHeading" + QByteArray::number(i);
        const QByteArray swatchName = "lblColor" + QByteArray::number(i);
        label(this, heading.constData(), colourNames[i], {left, 1680, 1560, 255});
        QLabel* swatch = control<QLabel>(this, swatchName.constData(), QStringLiteral("Click"),
                                         {left, 1980, 1560, 420});
        swatch->setAlignment(Qt::AlignCenter);
        swatch->setFrameShape(QFrame::Box);
        swatch->setCursor(Qt::PointingHandCursor);
        setSwatch(swatch, kBlack);
        m_lblColor[static_cast<size_t>(i)] = swatch;
    }
    separator(this, 2520);

    label(this, "lblSharedHeading", QStringLiteral("共有ｱﾗｰﾑﾌｧｲﾙ"), {240, 2640, 3000, 255});
    m_txtRefIni = control<QLineEdit>(this, "txtRefIni", QString(), {240, 2940, 4080, 345});
    SetWidgetColours(m_txtRefIni, kWhite, kBlack);
    m_cmdRefIni = button(this, "cmdRefIni", QStringLiteral("参照(&R)"), {4440, 2925, 960, 375});
    separator(this, 3420);

    label(this, "lblAlarmHeading", QStringLiteral("アラーム"), {240, 3540, 3000, 255});
    m_cmdDefAlarm =
        button(this, "cmdDefAlarm", QStringLiteral("ﾃﾞﾌｫﾙﾄｱﾗｰﾑの設定"), {240, 3840, 2040, 375});
    m_lblDefAlarm =
        label(this, "lblDefAlarm", QStringLiteral("DefaultBeep"), {2400, 3840, 3000, 375});
    m_chkMBeep = choice<QCheckBox>(this, "chkMBeep", QStringLiteral("スピーカをたくさん鳴らす(&P)"),
                                   {240, 4320, 5160, 300});
    separator(this, 4740);

    m_chkTopMost = choice<QCheckBox>(this, "chkTopMost", QStringLiteral("常に画面の手前に表示"),
                                     {240, 4860, 2640, 300});
    m_chkAutostart = choice<QCheckBox>(this, "chkAutostart", QStringLiteral("ログイン時に起動する"),
                                       {3000, 4860, 2400, 300});
    separator(this, 5280);

    m_cmdNoSaveENd =
        button(this, "cmdNoSaveENd", QStringLiteral("起動時の状態に戻す"), {240, 5400, 1800, 375});
    m_Command1 =
        button(this, "Command1", QStringLiteral("ｱﾗｰﾑ追加ﾌｧｲﾙ読込"), {2160, 5400, 1800, 375});
    m_cmdClose = button(this, "cmdClose", QStringLiteral("閉じる(&C)"), {4200, 5400, 1200, 375});
}
