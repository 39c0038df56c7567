/*
 * Forwards to a beeper made on the first Beep(); the factory is tried once, and Stop() and
 * IsBeeping() never call it.
 */
#include "platform/lazy_beeper.h"

#include <QApplication>

LazyBeeper::LazyBeeper(Factory factory) : m_factory(std::move(factory)) {}

void LazyBeeper::Beep() {
    if (!m_tried) {
        m_tried = true;
        m_real = m_factory();
    }
    if (m_real)
        m_real->Beep();
    else
        QApplication::beep();
}

void LazyBeeper::Stop() {
    if (m_real) m_real->Stop();
}

bool LazyBeeper::IsBeeping() const {
    return m_real && m_real->IsBeeping();
}
