/*
 * Answers the message and input boxes of QtPrompter as a user would and checks both what they show
 * and what the prompter returns. A callback armed with WhenModalShown runs while the prompter's
 * call is blocked in its box; it reads texts and buttons into locals and clicks a button, which
 * lets the call return. buttonTexts and buttonNamed find the buttons by their visible wording, so
 * the tests also pin down the language of the buttons.
 */
#include "platform/qt_prompter.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

#include "support/modal_driver.h"
#include "support/widget_pixels.h"

namespace {

// Hidden buttons are left out. Sorting makes the result independent of the button order, which
// differs between platforms; "OK" comes before Japanese text.
QStringList buttonTexts(QWidget* box) {
    QStringList texts;
    for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
        if (b->isVisible()) texts << b->text();
    texts.sort();
    return texts;
}

// The text must match exactly, including any "&" that marks a shortcut key. Gives null if no
// button has it.
QAbstractButton* buttonNamed(QWidget* box, const QString& text) {
    for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

// Message texts carry alarm lines and file names: what looks like markup is shown as typed.
TEST(QtPrompterTest, MarkupInATextIsShownLiterally) {
    const QString line = QStringLiteral("<b>会議</b>");
    QtPrompter prompter;
    for (const bool asking : {false, true}) {
        QString shown;
        int ink = 0, literal = 0;
        WhenModalShown([&](QWidget* box) {
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            shown = label->text();
            // label->text() returns the tags even when they are interpreted, so the painted pixels
            // are measured as well. Read as markup, the line would paint only its two Japanese
            // characters.
            ink = InkColumns(Rendered(label));
            literal = label->fontMetrics().horizontalAdvance(line);
            QAbstractButton* ok = buttonNamed(box, QStringLiteral("OK"));
            ASSERT_NE(ok, nullptr);
            ok->click();
        });
        if (asking)
            prompter.askOkCancel(line, Prompter::Icon::Exclamation);
        else
            prompter.tell(line, Prompter::Icon::None);
        EXPECT_EQ(shown, line);
        // Gaps between letters carry no ink, so 80 percent of the text's width is enough: 80
        // columns for a width of 100.
        EXPECT_GE(ink, literal * 8 / 10) << (asking ? "asking" : "telling");
    }
}

TEST(QtPrompterTest, ConfirmationOffersOkAndCancelInJapaneseAndReportsTheChoice) {
    QtPrompter prompter;
    for (const bool chooseOk : {true, false}) {
        QStringList seen;
        QString title;
        WhenModalShown([&](QWidget* box) {
            seen = buttonTexts(box);
            title = box->windowTitle();
            QAbstractButton* b =
                buttonNamed(box, chooseOk ? QStringLiteral("OK") : QStringLiteral("キャンセル"));
            ASSERT_NE(b, nullptr);
            b->click();
        });
        EXPECT_EQ(prompter.askOkCancel(QStringLiteral("本当に削除してよいですか？"),
                                       Prompter::Icon::Exclamation),
                  chooseOk);
        EXPECT_EQ(seen, (QStringList{QStringLiteral("OK"), QStringLiteral("キャンセル")}));
        EXPECT_EQ(title, QStringLiteral("ペロリー"));
    }
}

TEST(QtPrompterTest, InputBoxButtonsAreJapaneseAndCancelGivesAnEmptyText) {
    QtPrompter prompter;
    for (const bool chooseOk : {true, false}) {
        QStringList seen;
        WhenModalShown([&](QWidget* box) {
            seen = buttonTexts(box);
            QLineEdit* edit = box->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            // Typed before either button is clicked, so a cancelled box has to discard this text
            // as well as the initial one.
            edit->setText(QStringLiteral("会議室"));
            QAbstractButton* b =
                buttonNamed(box, chooseOk ? QStringLiteral("OK") : QStringLiteral("キャンセル"));
            ASSERT_NE(b, nullptr);
            b->click();
        });
        const QString answer =
            prompter.askText(QStringLiteral("グループの名前を何にしますか？"),
                             QStringLiteral("名前の変更"), QStringLiteral("仕事"));
        // QString() compares equal to any empty string, null or not.
        EXPECT_EQ(answer, chooseOk ? QStringLiteral("会議室") : QString());
        EXPECT_EQ(seen, (QStringList{QStringLiteral("OK"), QStringLiteral("キャンセル")}));
    }
}

}  // namespace
