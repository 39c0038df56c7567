#pragma once
#include <QPixmap>
#include <QWidget>

// An image that acts as a button of the clock's skin. It shows one picture at its top left
// and reports presses and releases; the window decides what a release means. While it is held
// and no pressed picture came in its place, the picture shows sunken.
class SkinButton final : public QWidget {
    Q_OBJECT
public:
    explicit SkinButton(const QPixmap& builtIn, QWidget* parent = nullptr);

    const QPixmap& picture() const { return m_picture; }
    // Held down and drawn sunken, since no pressed picture came for this press.
    bool looksPressed() const { return m_held && !m_pictureChangedWhileHeld; }
    void setPicture(const QPixmap& picture);
    // Shows the bitmap file at `path`; a file that is missing or cannot be read leaves the
    // picture as it was and gives false.
    bool loadPicture(const QString& path);

signals:
    void pressed(Qt::MouseButton button);
    // The release point in twips relative to the image, as the release handlers take it.
    void released(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QPixmap m_picture;
    bool m_held = false;
    bool m_pictureChangedWhileHeld = false;
};
