#pragma once
#include <QString>

// Message boxes and input boxes, all titled with the program's title "ペロリー".
class Prompter {
public:
    enum class Icon { None, Exclamation, Information, Critical };
    virtual ~Prompter() = default;
    // A message with an OK button.
    virtual void tell(const QString& text, Icon icon = Icon::None) = 0;
    // OK and Cancel; true only for OK.
    virtual bool askOkCancel(const QString& text, Icon icon = Icon::None) = 0;
    // An input box; Cancel gives an empty text.
    virtual QString askText(const QString& prompt, const QString& title,
                            const QString& defaultText) = 0;
};
