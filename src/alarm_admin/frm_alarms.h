#pragma once
#include <QDialog>

struct Kuroba;

// The alarm list "アラーム予約". Not built yet.
class frmAlarms final : public QDialog {
    Q_OBJECT
public:
    explicit frmAlarms(Kuroba& k, QWidget* parent = nullptr);
};
