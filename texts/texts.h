// Every text a user reads in the window, in each language: one row per text, one column per
// language. A new language is a new entry in kLanguages and a new column in kTexts.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trimbol::texts {

enum class Language { Russian, English };

struct LanguageInfo {
  Language language;
  const char* code;          // as --language, TRIMBOL_LANGUAGE and ?lang= take it
  const char* name;          // in its own language, for a language choice
  const char* nsisLanguage;  // the Windows installer's language file
};
inline constexpr LanguageInfo kLanguages[] = {
    {Language::Russian, "ru", "Русский", "Russian"},
    {Language::English, "en", "English", "English"},
};
inline constexpr std::size_t kLanguageCount = std::size(kLanguages);
// Where the system names no language (C, POSIX), the window is the Russian one; where it
// names one the table has not, the English one.
inline constexpr Language kDefaultLanguage = Language::Russian;
inline constexpr Language kFallbackLanguage = Language::English;

enum class TextId {
  ApplicationName,
  Title,
  LengthsBox,
  AnglesBox,
  Start,
  Stop,
  MenuExit,
  MenuHelp,
  MenuDescription,
  MenuAbout,
  LicenceNote,
  InstallerProgramRunning,
  InstallerNeeds64Bit,
  InstallerStartNow,
  InstallerDowngrade,
  PanelNoOpenGl,
  ChartNoValue,
  ChartTicksTitle,
  ChartSecondsTitle,
  ChartGapAtTick,
  ChartGapAtTicks,
  ChartGapCount,
  UnitRad,
  UnitModel,
  UnitSecond,
  UnitRpm,
};

struct TextRow {
  TextId id;
  const char* key;  // the text's name in the page's design
  std::array<const char*, kLanguageCount> texts;
};

// Ordered as TextId; the Russian column is the window's own.
inline constexpr TextRow kTexts[] = {
    {TextId::ApplicationName, "applicationName", {"Тримбол", "Trimbol"}},
    {TextId::Title, "title", {"Мой тримбол", "My Trimbol"}},
    {TextId::LengthsBox, "lengthsBox", {"Изменение длин:", "Lengths and pivots:"}},
    {TextId::AnglesBox, "anglesBox", {"Расчет углов:", "Computed values:"}},
    {TextId::Start, "start", {"Запустить", "Start"}},
    {TextId::Stop, "stop", {"Остановить работу", "Stop"}},
    {TextId::MenuExit, "menuExit", {"Выход", "Exit"}},
    {TextId::MenuHelp, "menuHelp", {"Справка", "Help"}},
    {TextId::MenuDescription, "menuDescription", {"Описание работы", "How it works"}},
    {TextId::MenuAbout, "menuAbout", {"О программе", "About"}},
    // The Windows installer's licence page.
    {TextId::LicenceNote,
     "licenceNote",
     {"Тримбол — свободная программа: её лицензия разрешает использовать, копировать, изменять и "
      "раздавать её.",
      "Trimbol is free software: its licence lets you use, copy, change and give it away."}},
    {TextId::InstallerProgramRunning,
     "programRunning",
     {"{file} занят: закройте его (или программу, открывшую его) и нажмите «Повтор», иначе "
      "«Отмена».",
      "{file} is in use: close it (or the program that has it open) and press Retry, or "
      "Cancel."}},
    {TextId::InstallerNeeds64Bit,
     "needs64Bit",
     {"Этот установщик — для 64-разрядной Windows, а эта Windows 32-разрядная: возьмите "
      "trimbol-{version}-setup-i686.exe.",
      "This installer is for 64-bit Windows, and this Windows is 32-bit: take "
      "trimbol-{version}-setup-i686.exe."}},
    {TextId::InstallerStartNow, "startNow", {"Запустить Тримбол сейчас?", "Start Trimbol now?"}},
    {TextId::InstallerDowngrade,
     "downgrade",
     {"Установлен Тримбол {installed}, он новее этого, {version}. Поставить более старый поверх "
      "него?",
      "Trimbol {installed} is installed, newer than this {version}. Install the older one over "
      "it?"}},
    // The Windows panel's, where it cannot draw.
    {TextId::PanelNoOpenGl,
     "panelNoOpenGl",
     {"Панель не рисует: драйвер видеокарты не даёт OpenGL. Обновите драйвер видеокарты или "
      "откройте страницу Тримбола в браузере ({reason}).",
      "The panel cannot draw: the graphics driver gives no OpenGL. Update the graphics driver, "
      "or use Trimbol's page in a browser ({reason})."}},
    // A chart's, in the page and trimbol-plot; "{name}" stands for a value filled in.
    {TextId::ChartNoValue, "chartNoValue", {"нет значений", "no values"}},
    {TextId::ChartTicksTitle,
     "chartTicksTitle",
     {"такт (кривошип на 1° за такт)", "tick (crank angle in degrees)"}},
    {TextId::ChartSecondsTitle, "chartSecondsTitle", {"время, с", "time (s)"}},
    {TextId::ChartGapAtTick,
     "chartGapAtTick",
     {"{names}: нет значений на такте {tick}", "{names}: no values at tick {tick}"}},
    {TextId::ChartGapAtTicks,
     "chartGapAtTicks",
     {"{names}: нет значений на тактах {first}–{last}",
      "{names}: no values at ticks {first}–{last}"}},
    {TextId::ChartGapCount,
     "chartGapCount",
     {"диапазоны без значений: {count}", "ranges without values: {count}"}},
    // The units' words, as ShownUnit puts them into the units the programs write.
    {TextId::UnitRad, "unitRad", {"рад", "rad"}},
    {TextId::UnitModel, "unitModel", {"ед. модели", "model units"}},
    {TextId::UnitSecond, "unitSecond", {"с", "s"}},
    {TextId::UnitRpm, "unitRpm", {"об/мин", "rpm"}},
};

// The page's own texts, beside the window's: named by their keys alone, as only the page's
// script takes them. "{name}" stands for a value filled in.
struct KeyedText {
  const char* key;
  std::array<const char*, kLanguageCount> texts;
};
inline constexpr KeyedText kPageTexts[] = {
    // Around the window.
    {"language", {"Язык:", "Language:"}},
    {"languageRefused",
     {"lang={shown} не принято: нужно {codes}.", "lang={shown} not taken: it must be {codes}."}},
    {"analysis",
     {"Анализ: таблица, графики, сводка, картинки", "Analysis: table, charts, summary, pictures"}},
    {"model", {"Что означают величины", "What the values are"}},
    {"modelImage",
     {"Шаг 40, как его рисует окно, с углами решения, и замыкание, из которого они берутся",
      "Step 40 as the window draws it, with the solution's angles and the closure they come from"}},
    {"licence",
     {"Тримбол — свободная программа: лицензия MIT разрешает использовать, копировать, изменять "
      "и раздавать её.",
      "Trimbol is free software: the MIT licence lets you use, copy, change and give it away."}},
    {"licenceText", {"Текст лицензии", "The licence"}},
    {"ended", {"Работа завершена.", "The work has ended."}},
    {"startAgain", {"Начать снова", "Start again"}},
    {"noWebgl", {"WebGL недоступен в этом браузере", "WebGL is not available in this browser"}},
    {"noShaders", {"WebGL не компилирует шейдеры", "WebGL does not compile the shaders"}},
    {"noShaderProgram",
     {"WebGL не компонует программу шейдеров", "WebGL does not link the shader program"}},
    {"noPicture", {"Нет изображения: {problem}.", "No picture: {problem}."}},
    {"notLoaded", {"{file} не загрузился", "{file} did not load"}},
    {"noNetwork",
     {"Нет сети: анализ загрузится, когда она появится.",
      "No network: the analysis will load when there is one."}},
    {"retry", {"Повторить", "Try again"}},
    {"updateReady", {"Готова новая версия Тримбола.", "A new version of Trimbol is ready."}},
    {"takeUpdate", {"Перейти на неё", "Use it"}},
    {"ticksRefused",
     {"ticks={shown} не принято: нужно целое число от {min} до {max}.",
      "ticks={shown} not taken: it must be a whole number from {min} to {max}."}},
    // The position bar under the window.
    {"barLabel", {"Положение кривошипа", "The crank's position"}},
    {"barSlider", {"Такт в обороте", "The tick in the revolution"}},
    {"barTick", {"Такт:", "Tick:"}},
    {"barAngle", {"Угол, °:", "Angle, °:"}},
    {"barGo", {"Перейти", "Go"}},
    {"barSpeed", {"Скорость:", "Speed:"}},
    {"barDirection", {"Ход:", "Direction:"}},
    {"barForward", {"вперёд", "forward"}},
    {"barBackward", {"назад", "backward"}},
    {"barPlay", {"Пуск", "Play"}},
    {"barPause", {"Пауза", "Pause"}},
    {"barValue", {"такт {tick}, Fi {angle}°", "tick {tick}, Fi {angle}°"}},
    {"barKeys",
     {"Стрелки влево и вправо — на такт, Page Up и Page Down — на десять, Home и End — к началу и "
      "концу оборота, пробел — пуск и пауза",
      "The left and right arrows move a tick, Page Up and Page Down ten, Home and End to the "
      "revolution's ends, Space plays and pauses"}},
    {"barAngleRefused",
     {"Угол: нужно число градусов, например {example}.",
      "Angle: it must be a number of degrees, such as {example}."}},
    // The analysis's choices and files.
    {"ticks", {"Тактов:", "Ticks:"}},
    {"derivatives", {"Производные", "Derivatives"}},
    {"rpm", {"Кривошип, об/мин (пусто: по Fi):", "Crank, rpm (empty: by Fi):"}},
    {"copyLink", {"Копировать ссылку", "Copy link"}},
    {"ticksRange",
     {"Тактов: нужно целое число от {min} до {max}.",
      "Ticks: it must be a whole number from {min} to {max}."}},
    {"rpmRange",
     {"Кривошип: нужно число об/мин от {min} до {max}, или пусто.",
      "Crank: it must be a speed in rpm from {min} to {max}, or empty."}},
    {"fileHanded",
     {"Файл {name} ({size} байт) передан браузеру; если он не сохранился, разрешите этой "
      "странице загрузки.",
      "The file {name} ({size} bytes) went to the browser; if it was not saved, let this page "
      "download files."}},
    {"fileRefused",
     {"Браузер не дал сохранить файл {name}: {error}",
      "The browser did not let the file {name} be saved: {error}"}},
    {"csvWriting", {"Записывается {name}: {size} байт.", "Writing {name}: {size} bytes."}},
    {"fileSaved",
     {"Файл {name} ({size} байт) сохранён.", "The file {name} ({size} bytes) is saved."}},
    {"csvProgress", {"CSV записан на", "CSV written"}},
    {"csvStopped",
     {"Запись CSV остановлена; файла нет.", "The CSV was stopped; there is no file."}},
    {"csvTooBig",
     {"Файл {name} был бы {size} байт, а браузер держит такой файл в памяти, где есть место "
      "для {limit} байт. Уменьшите «Тактов» или откройте страницу в браузере, который пишет "
      "файл на диск по ходу (Chromium, Chrome, Edge).",
      "The file {name} would be {size} bytes, and the browser holds such a file in memory, "
      "which has room for {limit} bytes. Take fewer ticks, or open the page in a browser that "
      "writes the file to disk as it goes (Chromium, Chrome, Edge)."}},
    {"csvWriteFailed",
     {"Файл {name} не записан: {error}", "The file {name} was not written: {error}"}},
    {"linkCopied", {"Ссылка скопирована.", "The link is copied."}},
    {"copyThisLink", {"Скопируйте ссылку: {href}", "Copy the link: {href}"}},
    // Таблица.
    {"tableTab", {"Таблица", "Table"}},
    {"downloadCsv", {"Скачать CSV", "Download CSV"}},
    {"csvCommaPoint",
     {"«,» между ячейками, точка в числах", "“,” between cells, a point in numbers"}},
    {"csvSemicolonComma",
     {"«;» между ячейками, запятая в числах", "“;” between cells, a comma in numbers"}},
    {"csvTabComma",
     {"табуляция между ячейками, запятая в числах", "a tab between cells, a comma in numbers"}},
    {"csvSemicolonPoint",
     {"«;» между ячейками, точка в числах", "“;” between cells, a point in numbers"}},
    {"csvTabPoint",
     {"табуляция между ячейками, точка в числах", "a tab between cells, a point in numbers"}},
    {"tableLabel", {"Таблица значений по тактам", "The values tick by tick"}},
    // Графики.
    {"chartTab", {"Графики", "Charts"}},
    {"chartFrom", {"с такта", "from tick"}},
    {"chartTo", {"по такт", "to tick"}},
    {"chartZoom", {"Показать", "Show"}},
    {"chartWhole", {"Весь ход", "The whole run"}},
    {"chartLabel",
     {"Графики: {names}, такты {first}–{last}", "Charts: {names}, ticks {first}–{last}"}},
    {"chartNoTicks", {"Нет тактов для графика.", "No ticks to chart."}},
    {"chartFirstTicks",
     {"График показывает первые {ticks} тактов (больше не берёт и trimbol-plot).",
      "The chart shows the first {ticks} ticks (trimbol-plot takes no more either)."}},
    {"chartEmpty",
     {"График пуст: механизм не собирается ни на одном такте, значений нет (кроме Fi).",
      "The chart is empty: the mechanism assembles at no tick, so there are no values (but Fi)."}},
    {"chartTick", {"такт {tick}", "tick {tick}"}},
    {"chartKeys",
     {"Графики: стрелки влево и вправо ведут курсор по тактам, Page Up и Page Down — на десять, "
      "Home и End — к первому и последнему",
      "Charts: the left and right arrows move the cursor a tick, Page Up and Page Down ten, Home "
      "and End to the first and last"}},
    {"chartRange",
     {"Такты графика: целые числа, с 1 по {ticks}, первое меньше второго.",
      "The chart's ticks: whole numbers from 1 to {ticks}, the first less than the second."}},
    {"pngFailed", {"PNG не получился", "The PNG could not be made"}},
    {"svgUnread", {"SVG не прочитался", "The SVG could not be read"}},
    // Сводка.
    {"summaryTab", {"Сводка", "Summary"}},
    {"summaryName", {"Величина", "Figure"}},
    {"summaryValue", {"Значение", "Value"}},
    {"summaryUnit", {"Единица", "Unit"}},
    // The summary's names, words and units as the page shows them; the English are
    // trimbol-table --summary's own.
    {"summaryParameters", {"параметры", "parameters"}},
    {"summaryCrankSpeed", {"скорость кривошипа", "crank speed"}},
    {"summaryAssembled", {"собирается", "assembled"}},
    {"summaryPartAssembled", {"{part} ({values}): собирается", "{part} ({values}) assembled"}},
    {"summaryRocker", {"коромысло", "rocker"}},
    {"summarySlider", {"ползун", "slider"}},
    {"summaryRangeFrom", {"{part}, диапазон {n}: Fi от", "{part} range {n} from Fi"}},
    {"summaryInRange", {"{part}, диапазон {n}: {name}", "{part} range {n} {name}"}},
    {"summaryMin", {"{value}: наименьшее", "{value} min"}},
    {"summaryMax", {"{value}: наибольшее", "{value} max"}},
    {"summaryMinAt", {"{value}: наименьшее при Fi", "{value} min at Fi"}},
    {"summaryMaxAt", {"{value}: наибольшее при Fi", "{value} max at Fi"}},
    {"summaryMinApproached",
     {"{value}: наименьшее — предел у скачка при Fi", "{value} min approached at Fi"}},
    {"summaryMaxApproached",
     {"{value}: наибольшее — предел у скачка при Fi", "{value} max approached at Fi"}},
    {"summarySwing", {"{value}: размах", "{value} swing"}},
    {"summaryStroke", {"{value}: ход", "{value} stroke"}},
    {"summaryDeadCentre", {"{value}: мёртвая точка при Fi", "{value} dead centre at Fi"}},
    {"summaryLimit", {"{value}: крайнее положение при Fi", "{value} limit position at Fi"}},
    {"summaryRest", {"{value}: покой при Fi от", "{value} at rest from Fi"}},
    {"summaryJump", {"{value}: скачок при Fi", "{value} jump at Fi"}},
    {"summarySteps", {"шаги", "steps"}},
    {"summaryStepsFrom", {"шаги: Fi от", "steps from Fi"}},
    {"summaryNoStep",
     {"нет: диапазон лежит между двумя шагами", "none: it lies between two steps"}},
    {"summaryLargestDerivatives", {"наибольшие производные", "largest derivatives"}},
    {"summaryAtTheSteps", {"по шагам", "at the steps"}},
    {"summaryTravel", {"коэффициент изменения средней скорости хода", "travel-speed coefficient"}},
    {"summaryLargest", {"наибольший |{derivative}|", "largest |{derivative}|"}},
    {"summaryLargestAt", {"наибольший |{derivative}| при Fi", "largest |{derivative}| at Fi"}},
    {"summaryWhole", {"весь оборот", "the whole revolution"}},
    {"summaryNowherePart",
     {"нигде: не собирается ни при каком угле кривошипа",
      "nowhere: it cannot be assembled at any crank angle"}},
    {"summaryNowhere",
     {"нигде: механизм не собирается ни при каком угле кривошипа",
      "nowhere: the mechanism cannot be assembled at any crank angle"}},
    {"summaryOverRange", {"на {n} диапазоне угла кривошипа", "over {n} range of crank angle"}},
    {"summaryOverRanges", {"на {n} диапазонах угла кривошипа", "over {n} ranges of crank angle"}},
    {"summaryTo", {"до", "to"}},
    // Картинки.
    {"picturesTab", {"Картинки", "Pictures"}},
    {"pictureSize", {"Размер:", "Size:"}},
    {"pictureHeight", {"Высота", "Height"}},
    {"pictureTrace", {"Траектории", "Paths"}},
    {"pictureStyle", {"Вид:", "Look:"}},
    {"stylePanel", {"как панель", "as the panel"}},
    {"styleSlide", {"для слайда (белый фон)", "for a slide (white background)"}},
    {"pictureLabels", {"Подписи", "Labels"}},
    {"pictureEqual", {"Истинные пропорции", "True proportions"}},
    {"panelPng", {"Панель: PNG", "Panel: PNG"}},
    {"panelSvg", {"Панель после N тактов: SVG", "Panel after N ticks: SVG"}},
    {"revolutionGif", {"Оборот: GIF", "Revolution: GIF"}},
    {"stopMaking", {"Стоп", "Stop"}},
    {"gifProgress", {"GIF готов на", "GIF done"}},
    {"pictureSizeRange",
     {"Размер: целые числа от 1 до {max}.", "Size: whole numbers from 1 to {max}."}},
    {"gifStopped", {"GIF остановлен; файла нет.", "The GIF was stopped; there is no file."}},
    {"gifFailed", {"GIF не получился: {error}", "The GIF could not be made: {error}"}},
};

constexpr bool TextsAreComplete() {
  for (std::size_t i = 0; i < std::size(kTexts); ++i) {
    if (static_cast<std::size_t>(kTexts[i].id) != i) return false;
    for (const char* text : kTexts[i].texts) {
      if (text == nullptr || *text == '\0') return false;
    }
  }
  for (const KeyedText& row : kPageTexts) {
    for (const char* text : row.texts) {
      if (text == nullptr || *text == '\0') return false;
    }
  }
  for (std::size_t i = 0; i < kLanguageCount; ++i) {
    if (static_cast<std::size_t>(kLanguages[i].language) != i) return false;
  }
  return std::size(kTexts) == static_cast<std::size_t>(TextId::UnitRpm) + 1;
}
static_assert(TextsAreComplete(), "every text in every language, in the order of the ids");

constexpr const char* TextOf(TextId id, Language language) {
  return kTexts[static_cast<std::size_t>(id)].texts[static_cast<std::size_t>(language)];
}
constexpr const LanguageInfo& Info(Language language) {
  return kLanguages[static_cast<std::size_t>(language)];
}

// The language a code names exactly ("ru", "en"), as an explicit choice gives it.
std::optional<Language> LanguageOfCode(std::string_view code);

// The language of a system's list of languages, first preferred first, each a language tag
// or a locale name ("ru-RU", "en_US.UTF-8", "C"): Russian for Russian, English for any
// other language named; the default where none is ("C", "POSIX", empty).
Language LanguageOfSystem(std::span<const std::string> languages);

// The languages a POSIX environment names for messages: the first of LC_ALL, LC_MESSAGES and
// LANG that is set, as LanguageOfSystem takes them; none when none is.
std::vector<std::string> EnvironmentLanguages();

// A text with each "{name}" replaced by its value.
std::string Filled(std::string_view text,
                   std::initializer_list<std::pair<std::string_view, std::string>> values);

// A unit as the programs write it ("rad", "model units/s^2", "rpm") in a language's words.
std::string ShownUnit(std::string_view unit, Language language);

// The codes the texts have, as a sentence names them: "ru or en".
std::string LanguageCodes();
// What the programs print for a --language or TRIMBOL_LANGUAGE they cannot take.
std::string LanguageProblem(std::string_view given);

// The language asked for: the --language value when one was given, else TRIMBOL_LANGUAGE; none
// when neither is. A code the texts have not gives none with *problem set.
std::optional<Language> AskedLanguage(std::optional<std::string_view> option, std::string* problem);

}  // namespace trimbol::texts
