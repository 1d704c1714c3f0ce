#pragma once
// "Изображение": a picture into the graphics memory, line by line, in blocks
// or in one command, and printed from it.
#include <QImage>

#include "testbench/core/Pages.h"
#include "testbench/core/shared/PaperOptions.h"
#include "testbench/pages/graphics/PrintSteps.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QSpinBox;

namespace zel::tb {

class TDriver;

class TfmPrintImage : public TPage {
 public:
  TfmPrintImage();
  // The picture the loading buttons send (tests set it as "Открыть файл" would).
  void SetPicture(const QImage& picture);
  const QImage& Picture() const { return FPicture; }

 private:
  void OpenFile();
  void Monochrome(bool neighbourhood);
  void LoadImage();
  void LoadImageEx();
  void LoadBlocks();
  void LoadOneCommand();
  void Load512();
  void SayIfStopped(TDriver& d, int done, int total);
  void Print(const char* method, bool options, bool scales);
  int LineBytes() const;
  void Progress(int done, int total);

  QImage FPicture;
  QLabel* FPreview;
  QLabel* FSize;
  QProgressBar* FProgress;
  QSpinBox* FFirstLine;
  QSpinBox* FLastLine;
  QSpinBox* FVertScale;
  QSpinBox* FHorizScale;
  QComboBox* FBuffer;
  TPaperOptions FOptions;
  TLoopStop FStop{nullptr};
};

}  // namespace zel::tb
