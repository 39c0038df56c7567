#pragma once
#include <QObject>

#include "core/base/file_picker.h"

class QWidget;

// QFileDialog, QColorDialog and the desktop's opener (xdg-open) for the help file.
class QtFilePicker final : public FilePicker {
public:
    explicit QtFilePicker(QWidget* parent = nullptr) : m_parent(parent) {}
    OpenResult showOpen(const QString& title, const QStringList& nameFilters,
                        const QString& initialName) override;
    std::optional<int32_t> showColor(int32_t colour) override;
    bool openHelp(const QString& helpFile, std::function<void()> failedLater) override;

private:
    QWidget* m_parent;
    QObject m_openers;  // the desktop openers still running; they end with the picker
};
