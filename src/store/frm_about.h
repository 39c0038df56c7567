#pragma once
#include <QDialog>

struct Kuroba;

// The settings dialog "設定". Not built yet.
class frmAbout final : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(Kuroba& k, QWidget* parent = nullptr);
};
