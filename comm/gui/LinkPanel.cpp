/*
 * Supplies the wxWidgets run-time class information for the abstract panel base.
 */
#include "comm/gui/LinkPanel.h"

wxIMPLEMENT_ABSTRACT_CLASS(CLinkPanel, wxPanel);
