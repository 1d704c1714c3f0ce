#pragma once
// "Агент": the agent, payment-agent and supplier tags, sent with the current
// position or with the whole document. The receipt page calls SendPositionTags
// after "Добавить позицию v2 + Агент*".
#include <string>
#include <vector>

#include "testbench/core/Pages.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace zel::tb {

class TRadioGroup;

class TfmFNAgent : public TPage {
 public:
  TfmFNAgent();

  // Agent sign 1222, agent data 1223, supplier INN 1226 (when its box is
  // checked), supplier data 1224; every call checked, whatever the mode.
  void SendPositionTags();
  bool DocumentMode() const;
  void UpdateView();

 private:
  struct TField {
    int Tag;
    bool List;  // several telephone numbers separated by commas
    QCheckBox* Use;
    QLineEdit* Edit;
  };
  void SendAgentSign(bool position);
  void SendAgentData(bool position);
  void SendSupplierData(bool position);
  void SendSupplierINN();
  // Builds structure `tag` from the checked fields and sends it with the position.
  void SendStructure(int tag, const std::vector<const TField*>& fields);
  // The values a checked field sends: the list items, or the text.
  static std::vector<std::string> ValuesOf(const TField& f);
  int AgentSign() const;

  QCheckBox* FAgent[7];
  std::vector<TField> FAgentData;     // 1075, 1044, 1073, 1074, 1026, 1005, 1016
  std::vector<TField> FSupplierData;  // 1171, 1225
  QCheckBox* FUse1226;
  QLineEdit* FSupplierINN;
  QPushButton* FSupplierINNButton;
  TRadioGroup* FMode;
};

}  // namespace zel::tb
