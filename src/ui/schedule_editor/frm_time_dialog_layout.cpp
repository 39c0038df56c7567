// The date, time and repeat dialog and its controls, built from their twip tables.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <vector>

#include "ui/schedule_editor/frm_time_dialog.h"
#include "ui/widgets/colours.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/twips.h"
#include "ui/widgets/twips_control.h"
#include "ui/widgets/vb_scroll_bar.h"

namespace {

// A position is left, top, width and height in twips, relative to the parent.
QLabel* caption(QWidget* parent, const char* name, const char16_t* text, const TwipsRect& at) {
    auto* label = MakeTwipsControl<QLabel>(parent, name, at, QString::fromUtf16(text));
    SetWidgetColours(label, kVbWhite, kVbDarkGrey);
    return label;
}

// A centred, read-only field for a number or name that only a scroll bar changes.
QLabel* blackBox(QWidget* parent, const char* name, const char16_t* text, const TwipsRect& at) {
    auto* label = MakeTwipsControl<QLabel>(parent, name, at, QString::fromUtf16(text));
    SetWidgetColours(label, kVbWhite, kVbBlack);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QLineEdit* textBox(QWidget* parent, const char* name, const char16_t* text, const TwipsRect& at) {
    auto* box = MakeTwipsControl<QLineEdit>(parent, name, at, QString::fromUtf16(text));
    SetWidgetColours(box, kVbWhite, kVbBlack);
    return box;
}

VbScrollBar* scrollBar(QWidget* parent, const char* name, const TwipsRect& at, int top, int bottom,
                       int value) {
    auto* bar = MakeTwipsControl<VbScrollBar>(parent, name, at);
    // The larger number is passed as top, so the bars count upwards towards their upper end. The
    // range goes in before the value, so that the value meets its own limits and not the default
    // ones.
    bar->setTopBottom(top, bottom);
    bar->setNumber(value);
    return bar;
}

QPushButton* button(QWidget* parent, const char* name, const char16_t* text, const TwipsRect& at) {
    auto* b = MakeTwipsControl<QPushButton>(parent, name, at, QString::fromUtf16(text));
    // No default button: Enter clicks only the button that has the focus.
    b->setAutoDefault(false);
    return b;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const char16_t* text, const TwipsRect& at,
                    int32_t fore, int32_t back) {
    auto* box = MakeTwipsControl<QCheckBox>(parent, name, at, QString::fromUtf16(text));
    SetCheckBoxColours(box, fore, back);
    return box;
}

// The captions of the value row; the day caption (2) is lblNichi. Made together, in the
// order of the table, so that each one lies over its left neighbour where they touch.
std::array<QLabel*, 5> captionRow(QWidget* parent) {
    // A braced list is evaluated from left to right, which fixes the order in which the labels are
    // made and so their stacking. The month caption ends at 1320 + 735 = 2055, 15 twips past the
    // start of the day caption at 2040, which therefore covers that strip.
    return {caption(parent, "lblLabel(0)", u"年(&Y)", {240, 120, 495, 255}),
            caption(parent, "lblLabel(1)", u"月(&T)", {1320, 120, 735, 255}),
            caption(parent, "lblNichi", u"日(&D)", {2040, 120, 855, 255}),
            caption(parent, "lblLabel(3)", u"時(&H)", {2880, 120, 1455, 255}),
            caption(parent, "lblLabel(4)", u"分(&M)", {4320, 120, 735, 255})};
}

// One row of a check box table; its position is relative to the weekday frame, because the boxes
// are made as children of it.
struct BoxRow {
    const char* name;
    const char16_t* text;
    TwipsRect at;
};

// The row number becomes the index in chkTurn, so row 0 must stay the first week of the month.
constexpr BoxRow kTurnBoxes[] = {
    {"chkTurn(0)", u"第一(&1)", {135, 270, 960, 225}},
    {"chkTurn(1)", u"第二(2)", {135, 480, 960, 225}},
    {"chkTurn(2)", u"第三(&3)", {135, 705, 960, 225}},
    {"chkTurn(3)", u"第四(&4)", {135, 930, 960, 225}},
    {"chkTurn(4)", u"第五(&5)", {135, 1155, 960, 225}},
};
// The row number becomes the index in chkDay, with Sunday at 0. The last box ends at 1620 + 225 =
// 1845 twips, inside the frame's height of 1950.
constexpr BoxRow kDayBoxes[] = {
    {"chkDay(0)", u"日曜日(&N)", {1170, 270, 1170, 225}},
    {"chkDay(1)", u"月曜日(&G)", {1170, 495, 1170, 225}},
    {"chkDay(2)", u"火曜日(&K)", {1170, 720, 1170, 225}},
    {"chkDay(3)", u"水曜日(&S)", {1170, 945, 1170, 225}},
    {"chkDay(4)", u"木曜日(&O)", {1170, 1170, 1170, 225}},
    {"chkDay(5)", u"金曜日(&F)", {1170, 1395, 1170, 225}},
    {"chkDay(6)", u"土曜日(&S)", {1170, 1620, 1170, 225}},
};

// The frame of the weekday rule, styled before its boxes are made in it.
QGroupBox* weekdayFrame(QWidget* parent, const TwipsRect& at) {
    auto* frame = MakeTwipsControl<QGroupBox>(parent, "frmYobi", at, QStringLiteral("曜日指定"));
    SetWidgetColours(frame, kVbWhite, kVbDarkGrey);
    // The caption starts where the frame's own would, under chkYobi, which covers it.
    frame->setStyleSheet(
        QStringLiteral("QGroupBox::title { subcontrol-origin: margin; left: 10px; }"));
    return frame;
}

// N comes from the table, so the array has one box per row. Adding a row without widening the
// member array in the header fails to compile.
template <size_t N>
std::array<QCheckBox*, N> makeBoxes(QWidget* frame, const BoxRow (&rows)[N]) {
    std::array<QCheckBox*, N> boxes{};
    for (size_t i = 0; i < N; ++i)
        boxes[i] = checkBox(frame, rows[i].name, rows[i].text, rows[i].at, kVbGrey, kVbBlack);
    return boxes;
}

}  // namespace

// Design values of the boxes form a date in 1991, which loading refuses as past.
frmTimeDialog::frmTimeDialog(Kuroba& k, const TimeDialogInput& input, QWidget* parent)
    : QDialog(parent),
      lblLabel(captionRow(this)),
      lblNichi(lblLabel[2]),
      lblYear(blackBox(this, "lblYear", u"000", {240, 480, 735, 255})),
      scrYear(scrollBar(this, "scrYear", {960, 480, 255, 735}, 2200, 0, 0)),
      txtMonth(textBox(this, "txtMonth", u"Month", {1320, 480, 375, 315})),
      scrMonth(scrollBar(this, "scrMonth", {1680, 480, 255, 735}, 13, 0, 13)),
      txtDay(textBox(this, "txtDay", u"Day", {2040, 480, 495, 315})),
      scrDay(scrollBar(this, "scrDay", {2520, 480, 255, 735}, 32, 0, 32)),
      txtHour(textBox(this, "txtHour", u"txtHour", {2880, 480, 1095, 315})),
      lblHour(blackBox(this, "lblHour", u"0", {2880, 900, 1095, 255})),
      scrHour(scrollBar(this, "scrHour", {3960, 480, 255, 735}, 24, -1, 24)),
      txtMinute(textBox(this, "txtMinute", u"Min", {4320, 480, 555, 315})),
      scrMinute(scrollBar(this, "scrMinute", {4860, 480, 255, 735}, 60, -1, 60)),
      cmdPermanent(button(this, "cmdPermanent", u"永遠に(&P)", {2835, 1440, 1095, 375})),
      cmdOK(button(this, "cmdOK", u"OK", {4020, 1440, 1095, 375})),
      cmdUndo(button(this, "cmdUndo", u"ｷｬﾝｾﾙ", {4020, kUndoTop, 1095, kButtonHeight})),
      frmYobi(weekdayFrame(this, {kYobiFrameLeft, kYobiFrameTop, 3795, kYobiFrameHeight})),
      chkTurn(makeBoxes(frmYobi, kTurnBoxes)),
      chkDay(makeBoxes(frmYobi, kDayBoxes)),
      cmdAllTurn(button(frmYobi, "cmdAllTurn", u"毎週", {2430, 270, 1230, 330})),
      cmd5Weekday(button(frmYobi, "cmd5Weekday", u"毎週月～金", {2430, 675, 1245, 330})),
      cmd6Weekday(button(frmYobi, "cmd6Weekday", u"毎週月～土", {2430, 1080, 1245, 330})),
      // The check box sits over the frame's top edge, in front of it.
      chkYobi(
          checkBox(this, "chkYobi", u"曜日指定(&A)", {270, 1170, 1650, 315}, kVbWhite, kVbTeal)),
      lblDaiLabel(MakeTwipsControl<QLabel>(this, "lblDaiLabel", {240, 1440, 375, 255},
                                           QStringLiteral("第"))),
      lblDai(blackBox(this, "lblDai", u"0", {600, 1440, 375, 255})),
      scrDai(scrollBar(this, "scrDai", {960, 1440, 255, 735}, 5, 1, 5)),
      lblYobi(blackBox(this, "lblYobi", u"月曜日", {1320, 1440, 975, 255})),
      scrYobi(scrollBar(this, "scrYobi", {2280, 1440, 255, 735}, 8, 0, 2)),
      m_k(k),
      m_input(input) {
    // The controls were made by the initialisers in the order the header declares them, with m_k
    // and m_input set last. No handler is connected during that time, so the design numbers put
    // into the bars cannot reach code that uses those two members too early.
    buildValueRow();
    buildWeekdayControls();
    buildTabOrder();
    // Must come before Form_Load, which relies on the change handlers to fill the text boxes and
    // labels from the bars.
    connectHandlers();
    // The window is not shown yet, so Qt remembers this as the focus to give when it becomes
    // active. The event filter is already installed by then and selects the month for overtyping.
    txtMonth->setFocus();
    Form_Load();
}

void frmTimeDialog::buildValueRow() {
    setWindowTitle(QStringLiteral("時刻を入力"));
    setFont(JapaneseFont(kMsPGothic, 9));
    SetWindowBackColour(this, kVbDarkGrey);
    // The size for the date-time and period modes; ArrangeForMode replaces it when the weekday
    // frame needs room.
    setFixedSize(TwipsToPixels(kClientWidth), TwipsToPixels(kClientHeight));

    // A buddy makes the letter after & in the caption a shortcut, so Alt+Y focuses the year. The
    // year is shown in a plain label that cannot be typed into, so its buddy is the scroll bar,
    // while the other captions lead to text boxes.
    lblLabel[0]->setBuddy(scrYear);
    lblLabel[1]->setBuddy(txtMonth);
    lblNichi->setBuddy(txtDay);
    lblLabel[3]->setBuddy(txtHour);
    lblLabel[4]->setBuddy(txtMinute);
    // Stays hidden unless Form_Load finds that the caller allows the for-ever date.
    cmdPermanent->hide();
}

void frmTimeDialog::buildWeekdayControls() {
    // Hiding the frame hides the boxes and buttons inside it as well, so they need no calls of
    // their own. The check box is a child of the dialog and has to be hidden separately.
    frmYobi->hide();
    chkYobi->raise();
    chkYobi->hide();

    SetForeColour(lblDaiLabel, kVbWhite);
    // The casts give the list a single element type, which a braced list in a range-for needs.
    // ArrangeForMode shows these five again for a date-time.
    for (QWidget* w : {static_cast<QWidget*>(lblDaiLabel), static_cast<QWidget*>(lblDai),
                       static_cast<QWidget*>(scrDai), static_cast<QWidget*>(lblYobi),
                       static_cast<QWidget*>(scrYobi)})
        w->hide();
}

void frmTimeDialog::buildTabOrder() {
    // Follows the typing order month, day, hour, minute, then the buttons. The year bar comes only
    // after them, and Tab skips whatever is hidden in the current mode.
    std::vector<QWidget*> order = {txtMonth, scrMonth,  txtDay,    scrDay,       txtHour,
                                   scrHour,  txtMinute, scrMinute, cmdPermanent, cmdOK,
                                   cmdUndo,  scrYear,   scrDai,    scrYobi,      chkYobi};
    for (QCheckBox* b : chkTurn) order.push_back(b);
    for (QCheckBox* b : chkDay) order.push_back(b);
    for (QPushButton* b : {cmdAllTurn, cmd5Weekday, cmd6Weekday}) order.push_back(b);
    // Each call places one widget directly after its predecessor, so the pairs have to be linked
    // from front to back. The 30 widgets make 29 pairs, which is why the index starts at 1.
    for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}
