// A viewer of the design summary panel for looking at it by eye: it builds the
// demo galaxy's model as the game session does and shows one window laid out
// like the game's design window (own designs on the left; name, hull icon,
// costs, build counters and the value column in the middle; the slot picture
// on the right) for one of the own player's designs. Choosing another design
// in the list shows it; a click into the slot picture selects a slot.
// Test support, not part of the client.
//
//   orvane_designview [--seed N] [--design N] [--slot N] [--lang ENG|RUS] [--grab FILE.png]
//
// --grab renders the window into a PNG file and ends.
#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "client/foundation/config/serverparams.h"
#include "client/foundation/config/serverstate.h"
#include "client/foundation/config/settings.h"
#include "client/foundation/startup/startup.h"
#include "client/foundation/text/labels.h"
#include "client/model/players/players/players.h"
#include "client/ui/main/map/qtpictures.h"
#include "client/ui/techview/designpicture.h"
#include "client/ui/techview/designsummary.h"
#include "platform/gdi/fonts.h"
#include "platform/text/codepage.h"
#include "platform/ui/controltexts.h"
#include "platform/ui/imagecontrol.h"
#include "platform/ui/qtext.h"
#include "support/demo/demomodel.h"
#include "support/demo/galaxy.h"
#include "support/freshgame.h"

namespace {

using namespace Game;

constexpr const char* kSection = "FCmdDesign";

template <typename T>
T* Make(QWidget* owner, const char* name, int x, int y, int w, int h) {
  auto* control = new T(owner);
  control->setObjectName(name);
  control->setGeometry(x, y, w, h);
  return control;
}

QLabel* Caption(QWidget* owner, const char* name, const QString& text, int x, int y, int w, int h = 16) {
  QLabel* label = Make<QLabel>(owner, name, x, y, w, h);
  label->setText(text);
  return label;
}

QLabel* Value(QWidget* owner, const char* name, int x, int y, int w, int h = 16) {
  QLabel* label = Make<QLabel>(owner, name, x, y, w, h);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setStyleSheet("color: #000080;");
  return label;
}

// The design window's layout: client area 750 x 406.
class TDesignView : public QWidget {
 public:
  TDesignView() {
    setObjectName("FCmdDesign");
    setFixedSize(750, 406);
    setFont(Platform::MakeFont("MS Sans Serif", -11));
    setWindowTitle(Platform::ControlText(kSection, "Caption", "Designs"));

    m_pTree = Make<QTreeWidget>(this, "trTech", 8, 8, 180, 390);
    m_pTree->setHeaderLabel(Platform::ControlText(kSection, "SelfDesign", "Own designs"));
    const TPlayerDesigns& designs = PlayerState().SelfPlayer->Designs;
    for (uint32_t n = 0; n < designs.SlotCount(); ++n) {
      const TDesignItem* design = designs.Design(n);
      if (design == nullptr) continue;
      std::string text = design->Name.c_str();
      if (design->Alias != NoAlias) text = std::string("{") + static_cast<char>(design->Alias) + "} = " + text;
      auto* node = new QTreeWidgetItem(m_pTree, QStringList(Platform::ToQString(text.c_str())));
      node->setData(0, Qt::UserRole, n);
    }

    // The component panel: name, hull icon, costs, counters and the summary.
    QWidget* panel = Make<QWidget>(this, "pnComponent", 196, 0, 554, 406);
    QLabel* name = Make<QLabel>(panel, "vName", 0, 8, 210, 20);
    QFont bold = name->font();
    bold.setBold(true);
    bold.setPixelSize(13);
    name->setFont(bold);
    Make<Platform::TImage>(panel, "imgTech", 0, 32, 64, 64);

    auto* cost = Make<QGroupBox>(panel, "gbDCost", 72, 28, 138, 72);
    cost->setTitle(Platform::ControlText(kSection, "gbDCost", "Cost"));
    for (int k = 0; k < 4; ++k) {
      const std::string s = "sDMnr" + std::to_string(k), v = "vDMnr" + std::to_string(k);
      Caption(cost, s.c_str(), Platform::ToQString(lblConstructionCostF[k].c_str()), 8, 16 + 13 * k, 80, 13);
      Value(cost, v.c_str(), 84, 16 + 13 * k, 46, 13);
    }

    auto* build = Make<QFrame>(panel, "pnBuild", 0, 104, 210, 56);
    build->setFrameShape(QFrame::StyledPanel);
    build->setFrameShadow(QFrame::Sunken);
    const char* counters[3][2] = {{"sBeBuild", "vBeBuild"}, {"sIsUsed", "vIsUsed"}, {"sWasIsBuild", "vWasIsBuild"}};
    for (int k = 0; k < 3; ++k) {
      Caption(build, counters[k][0], Platform::ControlText(kSection, counters[k][0], counters[k][0]), 8, 4 + 16 * k,
              140);
      Value(build, counters[k][1], 148, 4 + 16 * k, 54);
    }

    auto* summary = Make<QGroupBox>(panel, "gbSummary", 0, 164, 210, 234);
    summary->setTitle(Platform::ControlText(kSection, "gbSummary", "Summary"));
    Make<Platform::TImage>(summary, "vSummary", 5, 18, 200, 210);

    m_pSlots = Make<Platform::TImage>(panel, "imgSlots", 218, 8, SlotPictureSize, SlotPictureSize);
    m_pSlots->installEventFilter(this);
    QLabel* canHold = Make<QLabel>(panel, "vCanHold", 218, 334, SlotPictureSize, 40);
    canHold->setWordWrap(true);
    canHold->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    connect(m_pTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) {
      if (node != nullptr) Show(static_cast<uint8_t>(node->data(0, Qt::UserRole).toUInt()), NoSlot, true);
    });
  }

  void Select(uint8_t design, uint8_t slot) {
    for (int i = 0; i < m_pTree->topLevelItemCount(); ++i)
      if (m_pTree->topLevelItem(i)->data(0, Qt::UserRole).toUInt() == design)
        m_pTree->setCurrentItem(m_pTree->topLevelItem(i));
    Show(design, slot, true);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == m_pSlots && event->type() == QEvent::MouseButtonPress) {
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      const uint8_t slot = m_Map.SlotAt(at.x(), at.y());
      Show(m_Design, slot == m_Slot ? NoSlot : slot, false);
      return true;
    }
    return QWidget::eventFilter(watched, event);
  }

 private:
  void Show(uint8_t design, uint8_t slot, bool newDesign) {
    m_Design = design;
    m_Slot = slot;
    // As the design window does: the slot map is filled when a design is
    // chosen; a click repaints with the slot highlighted.
    if (newDesign && slot != NoSlot)
      PaintSummary(*PlayerState().SelfPlayer, this, DesignCategory, design, &m_Map, NoSlot);
    PaintSummary(*PlayerState().SelfPlayer, this, DesignCategory, design,
                 newDesign && slot == NoSlot ? &m_Map : nullptr, slot);
  }

  QTreeWidget* m_pTree = nullptr;
  Platform::TImage* m_pSlots = nullptr;
  TDesignSlotMap m_Map;
  uint8_t m_Design = 0;
  uint8_t m_Slot = NoSlot;
};

int Run(TestSupport::TFreshGame& game, int argc, char** argv) {
  uint32_t seed = 2;
  int design = 1, slot = NoSlot;
  std::string grab, language = "ENG";
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--seed") seed = static_cast<uint32_t>(std::atoi(argv[i + 1]));
    else if (option == "--design") design = std::atoi(argv[i + 1]);
    else if (option == "--slot") slot = std::atoi(argv[i + 1]);
    else if (option == "--grab") grab = argv[i + 1];
    else if (option == "--lang") language = argv[i + 1];
  }

  ConnectPlatformHooks();
  QApplication app(argc, argv);
  InstallQtPictureLoader();

  TestSupport::DemoGalaxy galaxy({seed, 500});
  TestSupport::DemoModel model(game);
  // The shipped pictures and the window texts, beside the model's own texts.
  std::filesystem::create_directory_symlink(std::string(ORVANE_PROGRAM_DIR) + "/IMAGES",
                                            std::string(RootPath.c_str()) + "/IMAGES");
  // The texts of the language asked for, as the build lays them out, in the
  // language's code page.
  Platform::SetCodePage(language == "RUS" ? 1251 : 1252);
  for (const char* name : {"CONTROLS.TXT", "ELEMENT.TXT", "TECHNLGY.TXT"})
    std::filesystem::copy_file(std::string(ORVANE_PROGRAM_DIR) + "/TEXT/" + language + "/" + name,
                               std::string(LangPath.c_str()) + "/" + name,
                               std::filesystem::copy_options::overwrite_existing);
  LoadElementLabels();
  std::string failed;
  if (!model.LoadStarMap(galaxy, failed)) {
    std::fprintf(stderr, "the demo star map did not load: %s\n", failed.c_str());
    return 1;
  }
  game.Server.ServerParams.ModelTime = galaxy.StartTime();
  for (const auto& messages : {galaxy.PlayerMessages(model.race), galaxy.ResearchMessages(),
                               galaxy.TechnologyMessages(), galaxy.DesignMessages()}) {
    const std::string refused = model.ApplyAll(messages);
    if (!refused.empty()) {
      std::fprintf(stderr, "the demo galaxy's model refused a message: %s\n", refused.c_str());
      return 1;
    }
  }
  if (PlayerState().SelfPlayer->Designs.Design(static_cast<uint32_t>(design)) == nullptr) {
    std::fprintf(stderr, "the own player has no design %d\n", design);
    return 1;
  }

  TDesignView view;
  view.Select(static_cast<uint8_t>(design), static_cast<uint8_t>(slot));
  view.show();
  if (!grab.empty()) {
    QApplication::processEvents();
    return view.grab().save(QString::fromStdString(grab)) ? 0 : 1;
  }
  return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) { return Run(TestSupport::ProgramGame(), argc, argv); }
