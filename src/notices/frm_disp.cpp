/*
 * Constructs a bare dialog; the Kuroba it receives goes unused.
 */
#include "notices/frm_disp.h"

frmDisp::frmDisp(Kuroba&, QWidget* parent) : QDialog(parent) {}
