/*
 * Rings alarms into the real message window and checks what it shows, how it closes and what the
 * ring leaves on the host. In most tests ShowAlarmMessage hands its content to the fake host's
 * onMessage, where Ring builds the window, lets the test inspect and configure it, and blocks in
 * run() until it closes. The result of run() goes back through messageTimesOut, which tells an
 * unattended close from one by the user. Whatever has to happen while the window is up must be
 * queued on a timer before run() starts.
 */
#include "ui/notices/frm_message.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QPixmap>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/base/kuroba.h"
#include "core/engine/sound.h"
#include "support/faked_kuroba.h"
#include "support/wait_limits.h"
#include "support/widget_pixels.h"
#include "ui/widgets/colours.h"
#include "ui/widgets/fonts.h"
#include "ui/widgets/twips.h"

namespace {

// Rings through ShowAlarmMessage with a clock whose message window is the real one; `inspect`
// looks at the window before it is shown, `configure` prepares its run.
struct Ring : FakedKuroba {
    std::function<void(frmMessage&)> inspect = [](frmMessage&) {};
    // One millisecond lets the window close by itself almost at once, so tests that merely inspect
    // need no closing step. A test that replaces this must close the window itself, or it waits
    // out the normal interval.
    std::function<void(frmMessage&)> configure = [](frmMessage& w) { w.Timer->setInterval(1); };

    Ring() {
        // The window lives on this callback's stack and is gone when ring() returns, so tests copy
        // out what they want to check afterwards. The callback holds this, so a Ring must stay
        // where it was built.
        host.onMessage = [this](const MessageWindowContent& content) {
            frmMessage w(content, host);
            inspect(w);
            configure(w);
            host.messageTimesOut = w.run();
        };
    }
    void ring(const QString& text, const QString& note = QString()) {
        ShowAlarmMessage(k, AlarmRecord{}, text, note);
    }
};

struct SwitchCase {
    int length;
    bool textBox;
};

// Checks both sides of the switch: 21 units stay in the label and 22 go to the text box. U+3042
// takes one UTF-16 unit, so the string's length equals the number of characters.
TEST(frmMessage, MessagesFromTwentyTwoUnitsUseTheTextBox) {
    for (const SwitchCase& c : {SwitchCase{21, false}, SwitchCase{22, true}}) {
        const QString text = QString(c.length, QChar(0x3042));
        Ring r;
        bool inspected = false;
        r.inspect = [&](frmMessage& w) {
            inspected = true;
            auto* label = w.lblMessage;
            auto* box = w.txtMessage;
            // isVisibleTo tells whether the widget would appear once the window is shown.
            // isVisible would be false for both here, because inspect runs before the window is on
            // screen.
            EXPECT_EQ(label->isVisibleTo(&w), !c.textBox) << c.length;
            EXPECT_EQ(box->isVisibleTo(&w), c.textBox) << c.length;
            EXPECT_EQ(c.textBox ? box->toPlainText() : label->text(), text);
            EXPECT_TRUE(box->isReadOnly());
        };
        r.ring(text);
        // The checks sit in a callback, so a ring that never opened a window would otherwise pass
        // unnoticed.
        EXPECT_TRUE(inspected);
    }
}

// A message may come from another user's shared file: what looks like markup is shown as typed.
TEST(frmMessage, MarkupInAMessageIsShownLiterally) {
    const QString text = QStringLiteral("<b>会議</b>");
    Ring r;
    bool inspected = false;
    r.inspect = [&](frmMessage& w) {
        inspected = true;
        auto* label = w.lblMessage;
        ASSERT_TRUE(label->isVisibleTo(&w));
        EXPECT_EQ(label->text(), text);
        // Drawn with its tags, the line is far wider than the bold word alone would be.
        const int literal = label->fontMetrics().horizontalAdvance(text);
        // Glyphs leave some blank space at their sides, so the inked width falls short of the
        // advance width. Four fifths allows for that: an advance of 200 pixels needs at least 160
        // columns of ink.
        EXPECT_GE(InkColumns(Rendered(label)), literal * 8 / 10);
    };
    r.ring(text);
    EXPECT_TRUE(inspected);
}

TEST(frmMessage, NoteLineShownOnlyWithANote) {
    for (const QString& note :
         {QString(), QStringLiteral("アラーム一覧が開いていたため遅れました")}) {
        Ring r;
        r.inspect = [&](frmMessage& w) {
            auto* label = w.lblMessage2;
            EXPECT_EQ(label->isVisibleTo(&w), !note.isEmpty());
            if (!note.isEmpty()) {
                EXPECT_EQ(label->text(), note);
            }
        };
        r.ring(QStringLiteral("会議"), note);
        ASSERT_EQ(r.host.messages.size(), 1u);
    }
}

TEST(frmMessage, UnattendedWindowClosesByItselfAndLeavesTheAwayMark) {
    Ring r;
    // The clock starts minimized, so the ring has a state to restore. Nobody touches the window,
    // and the default one-millisecond timer closes it.
    r.host.minimized = true;
    r.ring(QStringLiteral("会議"));
    EXPECT_TRUE(r.host.messageTimesOut);
    EXPECT_TRUE(r.host.midoku);
    EXPECT_TRUE(r.host.minimized);  // the clock goes back to how it was
    EXPECT_TRUE(r.host.timerRunning);
}

TEST(frmMessage, ClosedByTheUserLeavesNoMark) {
    const std::vector<std::pair<const char*, std::function<void(frmMessage&)>>> closers = {
        {"button", [](frmMessage& w) { QTest::mouseClick(w.cmdClose, Qt::LeftButton); }},
        {"frame", [](frmMessage& w) { w.close(); }},
        {"escape", [](frmMessage& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
    };
    for (const auto& [name, closeIt] : closers) {
        Ring r;
        // The closer is copied into the lambda by an explicit capture, because a structured
        // binding cannot be captured directly in C++17. The queued call holds a copy of its own.
        r.configure = [&, closeIt = closeIt](frmMessage& w) {
            EXPECT_EQ(w.Timer->interval(), frmMessage::kCloseAfterMs);
            // The timer keeps its full interval here, so the queued closer comes first and run()
            // reports a close by the user.
            QTimer::singleShot(0, &w, [&w, closeIt] { closeIt(w); });
        };
        r.ring(QStringLiteral("会議"));
        EXPECT_FALSE(r.host.messageTimesOut) << name;
        EXPECT_FALSE(r.host.midoku) << name;
        EXPECT_TRUE(r.host.timerRunning) << name;
    }
}

TEST(frmMessage, EachRingsWindowTakesItsCachedPicturesAlong) {
    // What the style caches while a window is painted is keyed by that window's palette; a
    // picture put into the cache while the window is shown stands for it.
    Ring r;
    // One clock rings three times, each with its own key, so the clean-up has to work for every
    // window and not just the first.
    for (int ring = 1; ring <= 3; ++ring) {
        SCOPED_TRACE(ring);
        const QString key = QStringLiteral("while-shown-%1").arg(ring);
        r.configure = [&key](frmMessage& w) {
            QTimer::singleShot(0, &w, [&w, &key] {
                QPixmap picture(64, 32);
                picture.fill(Qt::red);
                ASSERT_TRUE(QPixmapCache::insert(key, picture));
                // Closes the window from inside its event loop, after the picture is cached; the
                // lookup below then runs with the window destroyed.
                w.cmdClose->click();
            });
        };
        r.ring(QStringLiteral("会議"));
        QPixmap found;
        EXPECT_FALSE(QPixmapCache::find(key, &found));
    }
    // The cache itself still works for the windows that stay.
    const QString kept = QStringLiteral("after-the-rings");
    QPixmap picture(8, 8);
    picture.fill(Qt::blue);
    ASSERT_TRUE(QPixmapCache::insert(kept, picture));
    QPixmap found;
    EXPECT_TRUE(QPixmapCache::find(kept, &found));
}

// Focus and position are read while the window is up and compared after ring() has returned, since
// the window no longer exists by then.
TEST(frmMessage, ShowsCentredWithTheFocusOnItsButton) {
    Ring r;
    QString focused;
    QPoint centre;
    QRect screen;
    r.configure = [&](frmMessage& w) {
        QTimer::singleShot(0, &w, [&] {
            // The application has no focus widget until one of its windows is active, so the wait
            // has to come before the query.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&w, kEventTimeoutMs));
            if (QWidget* f = QApplication::focusWidget()) focused = f->objectName();
            centre = w.frameGeometry().center();
            screen = w.screen()->geometry();
            w.close();
        });
    };
    // The text box would take the focus first if the window did not hand it to the button.
    r.ring(QString(30, QChar(0x3042)));
    EXPECT_EQ(focused, QStringLiteral("cmdClose"));
    // QRect::center works in whole pixels, so a width of 100 starting at 0 has its centre at 49.
    // Two pixels of tolerance absorb such rounding in the window and the screen.
    EXPECT_LE(std::abs(centre.x() - screen.center().x()), 2);
    EXPECT_LE(std::abs(centre.y() - screen.center().y()), 2);
}

TEST(frmMessage, CaptionFontsAndClockColours) {
    FakeHost host;
    // The colours are in place before the window is built, because this test neither shows nor
    // runs it: the constructor alone must apply them.
    host.fore = VbRgb(255, 255, 0);
    host.back = VbRgb(0, 0, 128);
    host.windowBack = VbRgb(40, 40, 40);
    MessageWindowContent content;
    content.nowText = QStringLiteral("2031年10月23日 木曜日 午前9時05分");
    content.message = QStringLiteral("会議");
    frmMessage w(content, host);

    EXPECT_EQ(w.windowTitle(), QStringLiteral("アラーム"));
    EXPECT_EQ(w.cmdClose->text(), QStringLiteral("閉じる"));
    EXPECT_EQ(w.lblNow->text(), content.nowText);

    struct FontCase {
        QWidget* widget;
        double points;
    };
    for (const FontCase& f :
         {FontCase{w.lblNow, 9}, FontCase{w.lblMessage, 12}, FontCase{w.txtMessage, 12}}) {
        const QFont font = f.widget->font();
        EXPECT_EQ(font.family(), QString::fromUtf8(kMsPMincho));
        EXPECT_EQ(font.pointSizeF(), f.points);
        EXPECT_TRUE(font.bold());
        // QFont::family repeats the name asked for, while QFontInfo names the font really used.
        // The test therefore needs IPAPMincho installed and chosen in place of the requested
        // family.
        EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("IPAPMincho"));
    }

    for (QWidget* c : std::initializer_list<QWidget*>{w.lblNow, w.lblMessage, w.txtMessage}) {
        EXPECT_EQ(WidgetForeColour(c), host.fore) << c->objectName().toStdString();
        EXPECT_EQ(WidgetBackColour(c), host.back) << c->objectName().toStdString();
    }
    // The window's own background is a separate colour from the one behind its texts.
    EXPECT_EQ(WidgetBackColour(&w), host.windowBack);
}

}  // namespace
