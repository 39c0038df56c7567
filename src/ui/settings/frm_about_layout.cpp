// The settings dialog and its controls, built from their twip table.
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ui/settings/frm_about.h"
#include "ui/widgets/colours.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/twips.h"
#include "ui/widgets/twips_control.h"

namespace {

// Sizes are in twips, 1440 to the inch. Controls keep 240 free on both sides: the shared file's
// button starts at 4440, is 960 wide and ends at 5400.
constexpr int kClientWidth = 5640;
constexpr int kClientHeight = 7860;
// The rows of the options file of our own, between the top-most row and the calendar line.
constexpr int kOwnOptionsTop = 5400;
// The calendar line and its login row, between those rows and the buttons.
constexpr int kCalendarTop = 6060;
// 6060 + 720 = 6780. The login fields are 345 high and end at 7125, just above the separator at
// 7140.
constexpr int kCalendarLoginTop = kCalendarTop + 720;
constexpr int kButtonsTop = 7260;

QLabel* label(QWidget* parent, const char* name, const QString& text, const TwipsRect& at) {
    auto* l = MakeTwipsControl<QLabel>(parent, name, at, text);
    l->setTextFormat(Qt::PlainText);  // some show the user's paths
    // SetWidgetColours() makes the label paint its own background, so the back colour has to match
    // the window's dark grey or the label would show as a box.
    SetWidgetColours(l, kVbWhite, kVbDarkGrey);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, const TwipsRect& at) {
    auto* b = MakeTwipsControl<QPushButton>(parent, name, at, text);
    // No default button: Enter clicks only the button that has the focus.
    b->setAutoDefault(false);
    return b;
}

// Check boxes and option buttons: white text on the dialog, a white square to tick.
template <typename W>
W* choice(QWidget* parent, const char* name, const QString& text, const TwipsRect& at) {
    auto* w = MakeTwipsControl<W>(parent, name, at, text);
    // Used for radio buttons too: only the palette is touched, so the widget's type does not
    // matter.
    SetCheckBoxColours(w, kVbWhite, kVbDarkGrey);
    return w;
}

constexpr int colourLeft(int i) {
    // Gives 240, 2040 and 3840. With swatches 1560 wide the gaps are 240, and the last one ends at
    // 5400.
    return 240 + i * 1800;
}

std::array<QLabel*, 3> colourHeadings(QWidget* parent) {
    // Braced lists are evaluated from left to right, so the labels are made in index order.
    // Heading i must name the colour that lblColor_Click() sets for i.
    return {label(parent, "lblColorHeading(0)", QStringLiteral("時計の文字色"),
                  {colourLeft(0), 1680, 1560, 255}),
            label(parent, "lblColorHeading(1)", QStringLiteral("文字の背景色"),
                  {colourLeft(1), 1680, 1560, 255}),
            label(parent, "lblColorHeading(2)", QStringLiteral("枠の色"),
                  {colourLeft(2), 1680, 1560, 255})};
}

QLabel* swatch(QWidget* parent, const char* name, int i) {
    // Made without label() because its colours come from setSwatch(), which also picks the text
    // colour.
    return MakeTwipsControl<QLabel>(parent, name, {colourLeft(i), 1980, 1560, 420},
                                    QStringLiteral("Click"));
}

}  // namespace

// Members are initialised in the order the header declares them, whatever the order here, and Qt's
// Tab order follows creation. Moving a control in the header therefore moves it in the Tab cycle.
// The calendar controls are declared after the buttons, and buildControls() puts them back in
// place. The controls are children of the dialog and are deleted with it.
frmAbout::frmAbout(Kuroba& k, QWidget* parent)
    : QDialog(parent),
      lblName(label(this, "lblName", QStringLiteral("ペロリー"), {240, 120, 3000, 480})),
      cmdHelp(button(this, "cmdHelp", QStringLiteral("?"), {4920, 180, 480, 375})),
      lblTimeHeading(
          label(this, "lblTimeHeading", QStringLiteral("時刻表示"), {240, 840, 3000, 255})),
      opt12(choice<QRadioButton>(this, "opt12", QStringLiteral("12時間表示"),
                                 {480, 1140, 2160, 300})),
      opt24(choice<QRadioButton>(this, "opt24", QStringLiteral("24時間表示"),
                                 {2880, 1140, 2160, 300})),
      lblColorHeading(colourHeadings(this)),
      lblColor{swatch(this, "lblColor(0)", 0), swatch(this, "lblColor(1)", 1),
               swatch(this, "lblColor(2)", 2)},
      lblSharedHeading(
          label(this, "lblSharedHeading", QStringLiteral("共有ｱﾗｰﾑﾌｧｲﾙ"), {240, 2640, 3000, 255})),
      txtRefIni(MakeTwipsControl<QLineEdit>(this, "txtRefIni", {240, 2940, 4080, 345})),
      cmdRefIni(button(this, "cmdRefIni", QStringLiteral("参照(&R)"), {4440, 2925, 960, 375})),
      lblAlarmHeading(
          label(this, "lblAlarmHeading", QStringLiteral("アラーム"), {240, 3540, 3000, 255})),
      cmdDefAlarm(
          button(this, "cmdDefAlarm", QStringLiteral("ﾃﾞﾌｫﾙﾄｱﾗｰﾑの設定"), {240, 3840, 2040, 375})),
      lblDefAlarm(
          label(this, "lblDefAlarm", QStringLiteral("DefaultBeep"), {2400, 3780, 3000, 255})),
      lblDefAlarmMissing(label(this, "lblDefAlarmMissing", QString(), {2400, 4035, 3000, 255})),
      chkMBeep(choice<QCheckBox>(this, "chkMBeep", QStringLiteral("スピーカをたくさん鳴らす(&P)"),
                                 {240, 4320, 5160, 300})),
      chkTopMost(choice<QCheckBox>(this, "chkTopMost", QStringLiteral("常に画面の手前に表示"),
                                   {240, 4860, 2640, 300})),
      chkAutostart(choice<QCheckBox>(this, "chkAutostart", QStringLiteral("ログイン時に起動する"),
                                     {3000, 4860, 2400, 300})),
      chkNotify(choice<QCheckBox>(this, "chkNotify", QStringLiteral("デスクトップ通知を出す"),
                                  {240, kOwnOptionsTop, 5160, 300})),
      chkRepeat(choice<QCheckBox>(this, "chkRepeat",
                                  QStringLiteral("アラーム音を閉じるまで繰り返す"),
                                  {240, kOwnOptionsTop + 300, 5160, 300})),
      cmdNoSaveENd(button(this, "cmdNoSaveENd", QStringLiteral("起動時の状態に戻す"),
                          {240, kButtonsTop, 1800, 375})),
      Command1(button(this, "Command1", QStringLiteral("ｱﾗｰﾑ追加ﾌｧｲﾙ読込"),
                      {2160, kButtonsTop, 1800, 375})),
      cmdClose(
          button(this, "cmdClose", QStringLiteral("閉じる(&C)"), {4200, kButtonsTop, 1200, 375})),
      lblCalendarHeading(label(this, "lblCalendarHeading",
                               QStringLiteral("カレンダー（.ics ファイルか https:// のアドレス）"),
                               {240, kCalendarTop, 5160, 255})),
      txtCalendar(
          MakeTwipsControl<QLineEdit>(this, "txtCalendar", {240, kCalendarTop + 300, 4080, 345})),
      cmdCalendar(button(this, "cmdCalendar", QStringLiteral("参照"),
                         {4440, kCalendarTop + 285, 960, 375})),
      lblCalendarUser(label(this, "lblCalendarUser", QStringLiteral("ユーザー名"),
                            {240, kCalendarLoginTop + 45, 900, 255})),
      txtCalendarUser(MakeTwipsControl<QLineEdit>(this, "txtCalendarUser",
                                                  {1140, kCalendarLoginTop, 1680, 345})),
      lblCalendarPassword(label(this, "lblCalendarPassword", QStringLiteral("パスワード"),
                                {2940, kCalendarLoginTop + 45, 900, 255})),
      txtCalendarPassword(MakeTwipsControl<QLineEdit>(this, "txtCalendarPassword",
                                                      {3840, kCalendarLoginTop, 1560, 345})),
      m_k(k) {
    buildControls();
    connectControls();
    // Loading after connecting is harmless for the click handlers, since setChecked() does not
    // emit clicked. Only the calendar field's textChanged handler can run, and it needs no more
    // than the controls made above.
    Form_Load();
}

void frmAbout::setSwatch(QLabel* swatch, int32_t colour) {
    const QColor c = ColorFromVb(colour);
    // The text turns white on dark colours and black on light ones. Teal (0, 128, 128) has
    // lightness 64 and gets white; a grey of 192 gets black.
    SetWidgetColours(swatch, c.lightness() < 128 ? kVbWhite : kVbBlack, colour);
}

int32_t frmAbout::swatchColour(const QLabel* swatch) {
    // The palette is the only place the swatch's colour is kept. lblColor_Click() reads it here as
    // the colour to start the picker with.
    return WidgetBackColour(swatch);
}

// The lines between the sections, across the dialog.
void frmAbout::separator(int index, int top) {
    // Kept in a variable so that the characters behind constData() live through the call below.
    const QByteArray name = "Line" + QByteArray::number(index);
    // Runs from 120 to 5520, which leaves 120 free at either side.
    auto* line =
        MakeTwipsControl<QFrame>(this, name.constData(), {120, top, kClientWidth - 240, 30});
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    // A plain frame line is drawn in the WindowText colour, the one role SetForeColour() changes.
    SetForeColour(line, kVbGrey);
}

void frmAbout::buildControls() {
    setWindowTitle(QStringLiteral("設定"));
    setFont(JapaneseFont(kMsPGothic, 9));
    SetWindowBackColour(this, kVbDarkGrey);
    // The controls have fixed places and no layout moves them, so the window must not be resized.
    setFixedSize(TwipsToPixels(kClientWidth), TwipsToPixels(kClientHeight));

    // Set on the label itself, so it overrides the dialog font that the other controls inherit.
    lblName->setFont(JapaneseFont(kMsPMincho, 16, true));
    for (QLabel* s : lblColor) {
        s->setAlignment(Qt::AlignCenter);
        s->setFrameShape(QFrame::Box);
        s->setCursor(Qt::PointingHandCursor);
        // Black only until Form_Load() puts in the clock's real colours.
        setSwatch(s, kVbBlack);
    }
    SetWidgetColours(txtRefIni, kVbWhite, kVbBlack);
    SetWidgetColours(txtCalendar, kVbWhite, kVbBlack);
    SetWidgetColours(txtCalendarUser, kVbWhite, kVbBlack);
    SetWidgetColours(txtCalendarPassword, kVbWhite, kVbBlack);
    txtCalendarPassword->setEchoMode(QLineEdit::Password);
    // The calendar's line is the last of the options: Tab reaches it before the buttons.
    setTabOrder(chkRepeat, txtCalendar);
    // Each call places its second control right after its first, so the chain has to be built from
    // front to back.
    setTabOrder(txtCalendar, cmdCalendar);
    setTabOrder(cmdCalendar, txtCalendarUser);
    setTabOrder(txtCalendarUser, txtCalendarPassword);
    // Joins the chain to the first bottom button; Command1 and cmdClose follow it in creation
    // order.
    setTabOrder(txtCalendarPassword, cmdNoSaveENd);
    // Every line lies 120 above the row that opens the next section: 720 for the heading at 840,
    // 7140 for the buttons at 7260. The calendar row has no line of its own.
    const int lines[] = {720, 1560, 2520, 3420, 4740, 5280, kButtonsTop - 120};
    // The 7 must match the number of entries above. The lines are named Line1 to Line7.
    for (int i = 0; i < 7; ++i) separator(i + 1, lines[i]);
}
