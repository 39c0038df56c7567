/*
 * Declares the dialog-based prompter and the title its boxes share; the parent widget is borrowed,
 * never deleted here.
 */
#pragma once
#include "core/base/prompter.h"

class QWidget;

// Message and input boxes titled "ペロリー".
class QtPrompter final : public Prompter {
public:
    explicit QtPrompter(QWidget* parent = nullptr) : m_parent(parent) {}
    void tell(const QString& text, Icon icon) override;
    bool askOkCancel(const QString& text, Icon icon) override;
    QString askText(const QString& prompt, const QString& title,
                    const QString& defaultText) override;

private:
    QWidget* m_parent;
};

// UTF-8 bytes: convert with QString::fromUtf8().
inline const char* const kProgramTitle = "ペロリー";
