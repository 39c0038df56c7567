#pragma once
#include <QDialog>

struct Kuroba;

// The list of notices "掲示一覧". Not built yet.
class frmDisp final : public QDialog {
    Q_OBJECT
public:
    explicit frmDisp(Kuroba& k, QWidget* parent = nullptr);
};
