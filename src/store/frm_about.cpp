/*
 * Builds a plain QDialog under the given parent and adds nothing.
 */
#include "store/frm_about.h"

frmAbout::frmAbout(Kuroba&, QWidget* parent) : QDialog(parent) {}
