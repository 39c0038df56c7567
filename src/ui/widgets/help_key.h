#pragma once
#include <QObject>
#include <functional>

class QWidget;

// F1 in any of the program's windows asks for that window's help: `show` gets the active
// window (the dialog in front, not the clock behind it).
class HelpKey final : public QObject {
    Q_OBJECT
public:
    explicit HelpKey(std::function<void(QWidget* window)> show, QObject* parent = nullptr);
    ~HelpKey() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(QWidget*)> m_show;
};
