#pragma once
// Installs the driver's Qt windows for ShowProperties and ShowTablesDlg; they
// open through the dialog seam (qtkit/Dialogs.h), so a test can take them over.
// Call once after the QApplication exists.
namespace zel {

void InstallDriverDialogs();

}  // namespace zel
