// The controls of the date, time and repeat dialog, placed from their twip tables.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <vector>

#include "platform/fonts.h"
#include "platform/twips.h"
#include "platform/vb_scroll_bar.h"
#include "ui/schedule_editor/frm_time_dialog.h"

namespace {

struct Twips {
    int left, top, width, height;
};

constexpr int32_t kWhite = VbRgb(255, 255, 255);
constexpr int32_t kBlack = VbRgb(0, 0, 0);
constexpr int32_t kDarkGrey = VbRgb(64, 64, 64);
constexpr int32_t kDesignGrey = VbRgb(128, 128, 128);
constexpr int32_t kTeal = VbRgb(0, 128, 128);

void place(QWidget* w, const Twips& t) {
    PlaceTwips(w, t.left, t.top, t.width, t.height);
}

QLabel* caption(QWidget* parent, const char16_t* text, const Twips& t) {
    auto* label = new QLabel(QString::fromUtf16(text), parent);
    SetWidgetColours(label, kWhite, kDarkGrey);
    place(label, t);
    return label;
}

QLabel* blackBox(QWidget* parent, const char16_t* text, const Twips& t) {
    auto* label = new QLabel(QString::fromUtf16(text), parent);
    SetWidgetColours(label, kWhite, kBlack);
    label->setAlignment(Qt::AlignCenter);
    place(label, t);
    return label;
}

QLineEdit* textBox(QWidget* parent, const char16_t* text, const Twips& t) {
    auto* box = new QLineEdit(QString::fromUtf16(text), parent);
    SetWidgetColours(box, kWhite, kBlack);
    place(box, t);
    return box;
}

VbScrollBar* scrollBar(QWidget* parent, const Twips& t, int top, int bottom, int value) {
    auto* bar = new VbScrollBar(parent);
    bar->setTopBottom(top, bottom);
    bar->setNumber(value);
    place(bar, t);
    return bar;
}

QPushButton* button(QWidget* parent, const char16_t* text, const Twips& t) {
    auto* b = new QPushButton(QString::fromUtf16(text), parent);
    // No default button: Enter clicks only the button that has the focus.
    b->setAutoDefault(false);
    place(b, t);
    return b;
}

QCheckBox* checkBox(QWidget* parent, const char16_t* text, const Twips& t, int32_t fore,
                    int32_t back) {
    auto* box = new QCheckBox(QString::fromUtf16(text), parent);
    SetCheckBoxColours(box, fore, back);
    place(box, t);
    return box;
}

struct BoxRow {
    const char16_t* text;
    Twips at;
};

constexpr BoxRow kTurnBoxes[] = {
    {u"第一(&1)", {135, 270, 960, 225}},  {u"第二(2)", {135, 480, 960, 225}},
    {u"第三(&3)", {135, 705, 960, 225}},  {u"第四(&4)", {135, 930, 960, 225}},
    {u"第五(&5)", {135, 1155, 960, 225}},
};
constexpr BoxRow kDayBoxes[] = {
    {u"日曜日(&N)", {1170, 270, 1170, 225}},  {u"月曜日(&G)", {1170, 495, 1170, 225}},
    {u"火曜日(&K)", {1170, 720, 1170, 225}},  {u"水曜日(&S)", {1170, 945, 1170, 225}},
    {u"木曜日(&O)", {1170, 1170, 1170, 225}}, {u"金曜日(&F)", {1170, 1395, 1170, 225}},
    {u"土曜日(&S)", {1170, 1620, 1170, 225}},
};

}  // namespace

void frmTimeDialog::buildValueRow() {
    setWindowTitle(QStringLiteral("時刻を入力"));
    setFont(JapaneseFont(kMsPGothic, 9));
    SetWindowBackColour(this, kDarkGrey);
    setFixedSize(TwipsToPixels(kClientWidth), TwipsToPixels(kClientHeight));

    m_lblLabel[0] = caption(this, u"年(&Y)", {240, 120, 495, 255});
    m_lblLabel[1] = caption(this, u"月(&T)", {1320, 120, 735, 255});
    m_lblNichi = caption(this, u"日(&D)", {2040, 120, 855, 255});
    m_lblLabel[3] = caption(this, u"時(&H)", {2880, 120, 1455, 255});
    m_lblLabel[4] = caption(this, u"分(&M)", {4320, 120, 735, 255});

    // Design values: they form a date in 1991, which loading refuses as past.
    m_lblYear = blackBox(this, u"000", {240, 480, 735, 255});
    m_scrYear = scrollBar(this, {960, 480, 255, 735}, 2200, 0, 0);
    m_txtMonth = textBox(this, u"Month", {1320, 480, 375, 315});
    m_scrMonth = scrollBar(this, {1680, 480, 255, 735}, 13, 0, 13);
    m_txtDay = textBox(this, u"Day", {2040, 480, 495, 315});
    m_scrDay = scrollBar(this, {2520, 480, 255, 735}, 32, 0, 32);
    m_txtHour = textBox(this, u"txtHour", {2880, 480, 1095, 315});
    m_lblHour = blackBox(this, u"0", {2880, 900, 1095, 255});
    m_scrHour = scrollBar(this, {3960, 480, 255, 735}, 24, -1, 24);
    m_txtMinute = textBox(this, u"Min", {4320, 480, 555, 315});
    m_scrMinute = scrollBar(this, {4860, 480, 255, 735}, 60, -1, 60);

    m_lblLabel[0]->setBuddy(m_scrYear);
    m_lblLabel[1]->setBuddy(m_txtMonth);
    m_lblNichi->setBuddy(m_txtDay);
    m_lblLabel[3]->setBuddy(m_txtHour);
    m_lblLabel[4]->setBuddy(m_txtMinute);

    m_cmdPermanent = button(this, u"永遠に(&P)", {2835, 1440, 1095, 375});
    m_cmdPermanent->hide();
    m_cmdOK = button(this, u"OK", {4020, 1440, 1095, 375});
    m_cmdUndo = button(this, u"ｷｬﾝｾﾙ", {4020, kUndoTop, 1095, kButtonHeight});
}

void frmTimeDialog::buildWeekdayControls() {
    m_frmYobi = new QGroupBox(QStringLiteral("曜日指定"), this);
    SetWidgetColours(m_frmYobi, kWhite, kDarkGrey);
    // The caption starts where the frame's own would, under chkYobi, which covers it.
    m_frmYobi->setStyleSheet(
        QStringLiteral("QGroupBox::title { subcontrol-origin: margin; left: 10px; }"));
    place(m_frmYobi, {kYobiFrameLeft, kYobiFrameTop, 3795, kYobiFrameHeight});
    for (size_t k = 0; k < m_chkTurn.size(); ++k) {
        m_chkTurn[k] =
            checkBox(m_frmYobi, kTurnBoxes[k].text, kTurnBoxes[k].at, kDesignGrey, kBlack);
    }
    for (size_t i = 0; i < m_chkDay.size(); ++i) {
        m_chkDay[i] = checkBox(m_frmYobi, kDayBoxes[i].text, kDayBoxes[i].at, kDesignGrey, kBlack);
    }
    m_cmdAllTurn = button(m_frmYobi, u"毎週", {2430, 270, 1230, 330});
    m_cmd5Weekday = button(m_frmYobi, u"毎週月～金", {2430, 675, 1245, 330});
    m_cmd6Weekday = button(m_frmYobi, u"毎週月～土", {2430, 1080, 1245, 330});
    m_frmYobi->hide();

    // The check box sits over the frame's top edge, in front of it.
    m_chkYobi = checkBox(this, u"曜日指定(&A)", {270, 1170, 1650, 315}, kWhite, kTeal);
    m_chkYobi->raise();
    m_chkYobi->hide();

    m_lblDaiLabel = new QLabel(QStringLiteral("第"), this);
    QPalette pal = m_lblDaiLabel->palette();
    pal.setColor(QPalette::WindowText, ColorFromVb(kWhite));
    m_lblDaiLabel->setPalette(pal);
    place(m_lblDaiLabel, {240, 1440, 375, 255});
    m_lblDai = blackBox(this, u"0", {600, 1440, 375, 255});
    m_scrDai = scrollBar(this, {960, 1440, 255, 735}, 5, 1, 5);
    m_lblYobi = blackBox(this, u"月曜日", {1320, 1440, 975, 255});
    m_scrYobi = scrollBar(this, {2280, 1440, 255, 735}, 8, 0, 2);
    for (QWidget* w : {static_cast<QWidget*>(m_lblDaiLabel), static_cast<QWidget*>(m_lblDai),
                       static_cast<QWidget*>(m_scrDai), static_cast<QWidget*>(m_lblYobi),
                       static_cast<QWidget*>(m_scrYobi)})
        w->hide();
}

void frmTimeDialog::buildTabOrder() {
    std::vector<QWidget*> order = {m_txtMonth, m_scrMonth,  m_txtDay,    m_scrDay,       m_txtHour,
                                   m_scrHour,  m_txtMinute, m_scrMinute, m_cmdPermanent, m_cmdOK,
                                   m_cmdUndo,  m_scrYear,   m_scrDai,    m_scrYobi,      m_chkYobi};
    for (QCheckBox* b : m_chkTurn) order.push_back(b);
    for (QCheckBox* b : m_chkDay) order.push_back(b);
    for (QPushButton* b : {m_cmdAllTurn, m_cmd5Weekday, m_cmd6Weekday}) order.push_back(b);
    for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}
