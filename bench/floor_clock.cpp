// The floor the clock's start-up is judged against: the least a Qt Widgets program showing a
// clock face does. One frameless, stay-on-top label of the clock window's size (149 x 90
// pixels) showing today's date in Japanese in an IPA font, and nothing else.
#include <QApplication>
#include <QDate>
#include <QFont>
#include <QLabel>
#include <QString>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    static const char* const kWeekdays[] = {"月", "火", "水", "木", "金", "土", "日"};
    const QDate today = QDate::currentDate();
    const QString text = QStringLiteral("%1年%2月%3日(%4)")
                             .arg(today.year())
                             .arg(today.month())
                             .arg(today.day())
                             .arg(QString::fromUtf8(kWeekdays[today.dayOfWeek() - 1]));
    QLabel label(text, nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    label.setFont(QFont(QStringLiteral("IPAPMincho"), 9));
    label.setFixedSize(149, 90);
    label.show();
    return app.exec();
}
