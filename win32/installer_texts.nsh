; The installer's texts, from texts/texts.h: written by trimbol-installer-texts, kept
; equal to the table by a test. The first language loaded is the one for a system whose
; language the installer has not.
LoadLanguageFile "${NSISDIR}\Contrib\Language files\English.nlf"
LoadLanguageFile "${NSISDIR}\Contrib\Language files\Russian.nlf"
!define APPLICATION_NAME_RUSSIAN "Тримбол"
!define APPLICATION_NAME_ENGLISH "Trimbol"
LangString applicationName ${LANG_RUSSIAN} "Тримбол"
LangString applicationName ${LANG_ENGLISH} "Trimbol"
LangString licenceNote ${LANG_RUSSIAN} "Тримбол — свободная программа: её лицензия разрешает использовать, копировать, изменять и раздавать её."
LangString licenceNote ${LANG_ENGLISH} "Trimbol is free software: its licence lets you use, copy, change and give it away."
LangString programRunning ${LANG_RUSSIAN} "$inUse занят: закройте его (или программу, открывшую его) и нажмите «Повтор», иначе «Отмена»."
LangString programRunning ${LANG_ENGLISH} "$inUse is in use: close it (or the program that has it open) and press Retry, or Cancel."
LangString needs64Bit ${LANG_RUSSIAN} "Этот установщик — для 64-разрядной Windows, а эта Windows 32-разрядная: возьмите trimbol-${VERSION}-setup-i686.exe."
LangString needs64Bit ${LANG_ENGLISH} "This installer is for 64-bit Windows, and this Windows is 32-bit: take trimbol-${VERSION}-setup-i686.exe."
LangString startNow ${LANG_RUSSIAN} "Запустить Тримбол сейчас?"
LangString startNow ${LANG_ENGLISH} "Start Trimbol now?"
LangString downgrade ${LANG_RUSSIAN} "Установлен Тримбол $installedVersion, он новее этого, ${VERSION}. Поставить более старый поверх него?"
LangString downgrade ${LANG_ENGLISH} "Trimbol $installedVersion is installed, newer than this ${VERSION}. Install the older one over it?"
