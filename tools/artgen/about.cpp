// The about box's four page pictures and its credits lists.
#include <QFile>
#include <QString>
#include <cmath>

#include "artgen.h"

namespace ArtGen {

namespace {

constexpr int kWidth = 417, kHeight = 295;

// A dark sky with a soft cloud of the page's own tint and scattered stars.
QImage Sky(uint32_t seed, const Rgb& tint) {
  QImage image = Filled(kWidth, kHeight, QColor(3, 4, 10));
  for (int y = 0; y < kHeight; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < kWidth; ++x) {
      const double u = x / 90.0, v = y / 90.0;
      const double cloud = Fbm3(u, v, 0.7, seed, 5);
      const double k = std::pow(SmoothStep(0.4, 0.9, cloud), 1.5) * 0.32;
      row[x] = ToPixel(Add({3 / 255.0, 4 / 255.0, 10 / 255.0}, Scale(tint, k)));
    }
  }
  Random r(seed);
  for (int i = 0; i < 260; ++i) {
    const int x = r.Int(0, kWidth - 1), y = r.Int(0, kHeight - 1);
    const int b = r.Int(70, 200);
    image.setPixel(x, y, qRgb(b, b, std::min(255, b + 30)));
  }
  return image;
}

// Darkens a band so that the texts written over it stay readable.
void Shade(QImage& image, const QRect& band) {
  QPainter p(&image);
  p.fillRect(band, QColor(0, 0, 0, 110));
}

// Windows-1251 of a text in Latin and Cyrillic letters.
std::string Cp1251(const QString& text) {
  std::string out;
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if (u < 0x80) out += static_cast<char>(u);
    else if (u >= 0x0410 && u <= 0x044F) out += static_cast<char>(0xC0 + (u - 0x0410));
    else if (u == 0x0401) out += static_cast<char>(0xA8);
    else if (u == 0x0451) out += static_cast<char>(0xB8);
    else out += '?';
  }
  return out;
}

// A credits resource: i16 line count, then each line ended by a 0 byte.
bool WriteCredits(const std::string& path, const std::vector<QString>& lines) {
  std::string bytes;
  bytes += static_cast<char>(lines.size() & 0xFF);
  bytes += static_cast<char>((lines.size() >> 8) & 0xFF);
  for (const QString& line : lines) bytes += Cp1251(line) + '\0';
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) return false;
  return file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

}  // namespace

bool MakeAboutPages(const Folders& f) {
  // Page 1: the client; a world at the lower right behind the counts.
  QImage client = Sky(811, {0.15, 0.3, 0.6});
  RenderPlanet(client, 405, 300, 62, 3, 813, 0.6);
  Shade(client, QRect(0, 0, kWidth, kHeight));
  // Page 2: the network; faint signal waves across the page.
  QImage net = Sky(821, {0.1, 0.45, 0.35});
  {
    QPainter p;
    BeginSmooth(p, net);
    for (int k = 0; k < 5; ++k) {
      QPainterPath wave;
      for (int x = 0; x <= kWidth; x += 4) {
        const double y = 150 + 40 * std::sin(x / 38.0 + k * 1.3) * std::cos(x / 140.0 + k);
        x == 0 ? wave.moveTo(x, y) : wave.lineTo(x, y);
      }
      p.setPen(QPen(QColor(60, 200, 170, 50), 2));
      p.drawPath(wave);
    }
  }
  Shade(net, QRect(0, 0, kWidth, kHeight));
  // Page 3: the developers; a ringed world above the scrolling band.
  QImage developers = Sky(831, {0.5, 0.2, 0.55});
  RenderPlanet(developers, kWidth / 2.0, 40, 26, 5, 833, 0.7);
  {
    QPainter p;
    BeginSmooth(p, developers);
    p.setPen(QPen(QColor(240, 210, 120, 200), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(kWidth / 2.0, 40), 48, 11);
    p.setPen(QPen(QColor(240, 210, 120, 120), 1));
    p.drawLine(60, 78, kWidth - 60, 78);
  }
  // Page 4: the testers; a ringed world at the lower left.
  QImage testers = Sky(841, {0.55, 0.3, 0.1});
  RenderPlanet(testers, 40, 270, 60, 7, 843, 0.5);
  Shade(testers, QRect(0, 0, kWidth, kHeight));
  const QImage pages[4] = {client, net, developers, testers};
  for (int i = 0; i < 4; ++i)
    if (!WriteBmp(f.bitmaps + "/ABOUT" + std::to_string(i + 1) + ".BMP", pages[i])) return false;

  const std::vector<QString> developersUs = {">Orvane",
                                             "The game client for Linux",
                                             ">Programming",
                                             "The Orvane developers",
                                             ">Pictures and sounds",
                                             "Made by the build",
                                             ">Texts",
                                             "The Orvane team"};
  const std::vector<QString> developersRu = {
      ">Orvane",           "Игровой клиент для Linux", ">Программирование", "Разработчики Orvane",
      ">Картинки и звуки", "Созданы при сборке",       ">Тексты",           "Команда Orvane"};
  const std::vector<QString> testersUs = {"The automated tests", "The demo galaxy", "Every player who",
                                          "reports a fault"};
  const std::vector<QString> testersRu = {"Автоматические тесты", "Демонстрационная галактика", "Все игроки,",
                                          "сообщающие об ошибках"};
  return WriteCredits(f.rcdata + "/RCDVP_US", developersUs) && WriteCredits(f.rcdata + "/RCDVP_RU", developersRu) &&
         WriteCredits(f.rcdata + "/RCTESTERS_US", testersUs) && WriteCredits(f.rcdata + "/RCTESTERS_RU", testersRu);
}

}  // namespace ArtGen
