<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>AboutBox</name>
    <message>
        <source>About</source>
        <translation>Über Quillon</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Write to support</source>
        <translation>An den Support schreiben</translation>
    </message>
    <message>
        <source>Open the home page</source>
        <translation>Webseite öffnen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ClipDialog</name>
    <message>
        <source>Clip</source>
        <translation>Schnitt</translation>
    </message>
    <message>
        <source>display</source>
        <translation>Bildanzeige</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Stumm</translation>
    </message>
    <message>
        <source>Sound on</source>
        <translation>Ton an</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Start marker</source>
        <translation>Startmarke</translation>
    </message>
    <message>
        <source>End marker</source>
        <translation>Endmarke</translation>
    </message>
    <message>
        <source>Start:</source>
        <translation>Start:</translation>
    </message>
    <message>
        <source>Start time</source>
        <translation>Startzeit</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Apply start time</source>
        <translation>Startzeit übernehmen</translation>
    </message>
    <message>
        <source>Set start at current position</source>
        <translation>Start auf aktuelle Position setzen</translation>
    </message>
    <message>
        <source>End:</source>
        <translation>Ende:</translation>
    </message>
    <message>
        <source>End time</source>
        <translation>Endzeit</translation>
    </message>
    <message>
        <source>Apply end time</source>
        <translation>Endzeit übernehmen</translation>
    </message>
    <message>
        <source>Set end at current position</source>
        <translation>Ende auf aktuelle Position setzen</translation>
    </message>
    <message>
        <source>Length:</source>
        <translation>Länge:</translation>
    </message>
    <message>
        <source>Length of the range</source>
        <translation>Länge des Bereichs</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Verwerfen</translation>
    </message>
    <message>
        <source>Play selected range</source>
        <translation>Gewählten Bereich abspielen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>ConversionController</name>
    <message>
        <source>                    Error ID=01                    </source>
        <translation>                    Fehler ID=01                    </translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>          Merge Error!          </source>
        <translation>          Fehler beim Verbinden!          </translation>
    </message>
    <message>
        <source>The output folder cannot be created:
%1</source>
        <translation>Der Ausgabeordner kann nicht angelegt werden:
%1</translation>
    </message>
    <message>
        <source>%1 of %2 files cannot be converted:
%3</source>
        <translation>%1 von %2 Dateien können nicht umgewandelt werden:
%3</translation>
    </message>
    <message>
        <source>the task has no output format</source>
        <translation>die Aufgabe hat kein Ausgabeformat</translation>
    </message>
    <message>
        <source>not converted</source>
        <translation>nicht umgewandelt</translation>
    </message>
    <message>
        <source>The output &quot;%1&quot; is missing</source>
        <translation>Die Ausgabe „%1“ fehlt</translation>
    </message>
</context>
<context>
    <name>ConversionRun</name>
    <message>
        <source>Skipped: %1 exists</source>
        <translation>Übersprungen: %1 ist vorhanden</translation>
    </message>
    <message>
        <source>the folder %1 cannot be made</source>
        <translation>der Ordner %1 kann nicht angelegt werden</translation>
        <source>The source was not moved to the trash: %1</source>
        <translation>Die Quelle wurde nicht in den Papierkorb verschoben: %1</translation>
    </message>
</context>
<context>
    <name>LogViewer</name>
    <message>
        <source>Log</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>&amp;Open in Text Viewer</source>
        <translation>In Text&amp;betrachter öffnen</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>The log cannot be read: %1</source>
        <translation>Das Protokoll kann nicht gelesen werden: %1</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Can not find required files, please reinstall!</source>
        <translation>Benötigte Dateien fehlen, bitte installieren Sie das Programm neu!</translation>
    </message>
    <message>
        <source>Quillon</source>
        <translation>Quillon</translation>
    </message>
    <message>
        <source>Output:</source>
        <translation>Ziel:</translation>
    </message>
    <message>
        <source>Browse for the output folder</source>
        <translation>Ausgabeordner suchen</translation>
    </message>
    <message>
        <source>Choose the output folder</source>
        <translation>Ausgabeordner wählen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Umwandeln</translation>
    </message>
    <message>
        <source>Convert the checked files</source>
        <translation>Angekreuzte Dateien umwandeln</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation>&amp;Einstellungen...</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation>E&amp;xtras</translation>
    </message>
    <message>
        <source>&amp;Actions</source>
        <translation>&amp;Aktionen</translation>
    </message>
    <message>
        <source>&amp;Start Conversion</source>
        <translation>Umwandlung &amp;starten</translation>
    </message>
    <message>
        <source>After &amp;Done</source>
        <translation>&amp;Nach Abschluss</translation>
    </message>
    <message>
        <source>&amp;No Action</source>
        <translation>&amp;Keine Aktion</translation>
    </message>
    <message>
        <source>&amp;Open Destination Folder</source>
        <translation>Ziel&amp;ordner öffnen</translation>
    </message>
    <message>
        <source>Exit &amp;and Open Destination Folder</source>
        <translation>Beenden &amp;und Zielordner öffnen</translation>
    </message>
    <message>
        <source>&amp;Restart Computer</source>
        <translation>Computer &amp;neu starten</translation>
    </message>
    <message>
        <source>S&amp;hut Down</source>
        <translation>&amp;Herunterfahren</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>H&amp;ome Page</source>
        <translation>&amp;Webseite</translation>
    </message>
    <message>
        <source>&amp;Product Page</source>
        <translation>&amp;Produktseite</translation>
    </message>
    <message>
        <source>&amp;Email</source>
        <translation>&amp;E-Mail</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber Quillon</translation>
    </message>
    <message>
        <source>Minimize to tray</source>
        <translation>In den Infobereich minimieren</translation>
    </message>
    <message>
        <source>Open Window</source>
        <translation>Fenster öffnen</translation>
    </message>
    <message>
        <source>Conversion finished</source>
        <translation>Umwandlung abgeschlossen</translation>
    </message>
    <message>
        <source>Select Output Folder</source>
        <translation>Ausgabeordner wählen</translation>
    </message>
    <message>
        <source>Show &amp;Log</source>
        <translation>&amp;Protokoll anzeigen</translation>
    </message>
    <message>
        <source>The list saved when Quillon last ran cannot be read (%1). It was set aside as:
%2</source>
        <translation>Die beim letzten Lauf von Quillon gespeicherte Liste kann nicht gelesen werden (%1). Sie wurde beiseitegelegt als:
%2</translation>
    </message>
    <message>
        <source>Restore the list from the last time Quillon ran?</source>
        <translation>Die Liste vom letzten Lauf von Quillon wiederherstellen?</translation>
    </message>
    <message>
        <source>No conversion has been logged yet.</source>
        <translation>Es wurde noch keine Umwandlung protokolliert.</translation>
    </message>
</context>
<context>
    <name>MediaInfo</name>
    <message>
        <source>%1 X %2 pixels</source>
        <translation>%1 × %2 Pixel</translation>
    </message>
</context>
<context>
    <name>MediaInfoDialog</name>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>File Name:</source>
        <translation>Dateiname:</translation>
    </message>
    <message>
        <source>Duration:</source>
        <translation>Dauer:</translation>
    </message>
    <message>
        <source>Bit Rate:</source>
        <translation>Bitrate:</translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation>Ordner:</translation>
    </message>
    <message>
        <source>File Size:</source>
        <translation>Dateigröße:</translation>
    </message>
    <message>
        <source>Created:</source>
        <translation>Erstellt:</translation>
    </message>
    <message>
        <source>Video Codec:</source>
        <translation>Video-Codec:</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>Auflösung:</translation>
    </message>
    <message>
        <source>Frame Rate:</source>
        <translation>Bildrate:</translation>
    </message>
    <message>
        <source>Audio Codec:</source>
        <translation>Audio-Codec:</translation>
    </message>
    <message>
        <source>Sample Rate:</source>
        <translation>Abtastrate:</translation>
    </message>
    <message>
        <source>Channels:</source>
        <translation>Kanäle:</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Informationen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>MergeDialog</name>
    <message>
        <source>Merge</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Merged Items</source>
        <translation>Verbundene Einträge</translation>
    </message>
    <message>
        <source>Files of the merged item, in joining order</source>
        <translation>Dateien des Eintrags, in Reihenfolge</translation>
    </message>
    <message>
        <source>Add to the merged item</source>
        <translation>Zum verbundenen Eintrag hinzufügen</translation>
    </message>
    <message>
        <source>Take out of the merged item</source>
        <translation>Aus dem verbundenen Eintrag nehmen</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>Auflösen</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Merged Item </source>
        <translation>Verbindung </translation>
    </message>
</context>
<context>
    <name>OutputNamingGroup</name>
    <message>
        <source>Add a number to the new name</source>
        <translation>Den neuen Namen nummerieren</translation>
    </message>
    <message>
        <source>Skip the file</source>
        <translation>Die Datei überspringen</translation>
    </message>
    <message>
        <source>Skip it unless the source is newer</source>
        <translation>Überspringen, außer die Quelle ist neuer</translation>
    </message>
    <message>
        <source>Replace it once the new one is complete</source>
        <translation>Ersetzen, sobald die neue fertig ist</translation>
    </message>
    <message>
        <source>Output Files</source>
        <translation>Ausgabedateien</translation>
    </message>
    <message>
        <source>Name pattern:</source>
        <translation>Namensmuster:</translation>
    </message>
    <message>
        <source>Placeholders: %1. &quot;/&quot; makes folders; the extension is added.</source>
        <translation>Platzhalter: %1. &quot;/&quot; legt Ordner an; die Endung wird angehängt.</translation>
    </message>
    <message>
        <source>Write to:</source>
        <translation>Schreiben in:</translation>
    </message>
    <message>
        <source>The output folder</source>
        <translation>Den Ausgabeordner</translation>
    </message>
    <message>
        <source>Beside each source</source>
        <translation>Neben jede Quelle</translation>
    </message>
    <message>
        <source>When the output exists:</source>
        <translation>Wenn die Ausgabe existiert:</translation>
    </message>
    <message>
        <source>Cover picture from the source&apos;s folder, at most</source>
        <translation>Coverbild aus dem Ordner der Quelle, höchstens</translation>
    </message>
    <message>
        <source>An audio file without a picture of its own gets the folder&apos;s cover.jpg, folder.jpg or front.jpg (or .png).</source>
        <translation>Eine Audiodatei ohne eigenes Bild erhält cover.jpg, folder.jpg oder front.jpg (oder .png) ihres Ordners.</translation>
    </message>
    <message>
        <source> px</source>
        <translation> px</translation>
    </message>
    <message>
        <source>any size</source>
        <translation>jede Größe</translation>
    </message>
    <message>
        <source>(source folder)</source>
        <translation>(Quellordner)</translation>
    </message>
    <message>
        <source>(output folder)</source>
        <translation>(Ausgabeordner)</translation>
    </message>
    <message>
        <source>Example: %1/%2.mp3</source>
        <translation>Beispiel: %1/%2.mp3</translation>
    </message>
</context>
<context>
    <name>PlayerTransport</name>
    <message>
        <source>The file can not be played.</source>
        <translation>Die Datei kann nicht abgespielt werden.</translation>
    </message>
</context>
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>Snapshot Folder</source>
        <translation>Schnappschussordner</translation>
    </message>
    <message>
        <source>Sound File</source>
        <translation>Tondatei</translation>
    </message>
    <message>
        <source>Wave File (*.wav)</source>
        <translation>Wave-Datei (*.wav)</translation>
    </message>
    <message>
        <source>No Action</source>
        <translation>Keine Aktion</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Open Destination Folder</source>
        <translation>Zielordner öffnen</translation>
    </message>
    <message>
        <source>Exit and Open Destinaltion Folder</source>
        <translation>Beenden und Zielordner öffnen</translation>
    </message>
    <message>
        <source>Restart Computer</source>
        <translation>Computer neu starten</translation>
    </message>
    <message>
        <source>Shut Down</source>
        <translation>Herunterfahren</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>Leerlauf</translation>
    </message>
    <message>
        <source>Lowest</source>
        <translation>Am niedrigsten</translation>
    </message>
    <message>
        <source>Lower</source>
        <translation>Niedriger</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Higher</source>
        <translation>Höher</translation>
    </message>
    <message>
        <source>Highest</source>
        <translation>Am höchsten</translation>
    </message>
    <message>
        <source>JPEG (High Quality)</source>
        <translation>JPEG (hohe Qualität)</translation>
    </message>
    <message>
        <source>Windows Bitmap BMP</source>
        <translation>Windows-Bitmap BMP</translation>
    </message>
    <message>
        <source>Tagged Graphics TGA</source>
        <translation>Targa-Grafik TGA</translation>
    </message>
    <message>
        <source>Tagged Image File Format TIFF</source>
        <translation>Tagged Image File Format TIFF</translation>
    </message>
    <message>
        <source>Graphics Interchange Format GIF </source>
        <translation>Graphics Interchange Format GIF </translation>
    </message>
    <message>
        <source>Portable Network Graphic PNG</source>
        <translation>Portable Network Graphic PNG</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>EBU R128 (-23 LUFS)</source>
        <translation>EBU R128 (-23 LUFS)</translation>
    </message>
    <message>
        <source>Streaming (-14 LUFS)</source>
        <translation>Streaming (-14 LUFS)</translation>
    </message>
    <message>
        <source>Podcasts (-16 LUFS)</source>
        <translation>Podcasts (-16 LUFS)</translation>
    </message>
    <message>
        <source>Every Day</source>
        <translation>Täglich</translation>
    </message>
    <message>
        <source>Every Week</source>
        <translation>Wöchentlich</translation>
    </message>
    <message>
        <source>Every Month</source>
        <translation>Monatlich</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Conversion</source>
        <translation>Umwandlung</translation>
    </message>
    <message>
        <source>After Done:</source>
        <translation>Nach Abschluss:</translation>
    </message>
    <message>
        <source>Normalize loudness:</source>
        <translation>Lautheit angleichen:</translation>
    </message>
    <message>
        <source>Simultaneous conversions:</source>
        <translation>Gleichzeitige Umwandlungen:</translation>
    </message>
    <message>
        <source>Encode a long audio file on every idle core</source>
        <translation>Lange Audiodatei auf allen freien Kernen kodieren</translation>
    </message>
    <message>
        <source>Thread Priority</source>
        <translation>Thread-Priorität</translation>
    </message>
    <message>
        <source>Snapshot</source>
        <translation>Schnappschuss</translation>
    </message>
    <message>
        <source>Snapshot Folder:</source>
        <translation>Schnappschussordner:</translation>
    </message>
    <message>
        <source>Browse for the snapshot folder</source>
        <translation>Schnappschussordner suchen</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Format:</source>
        <translation>Format:</translation>
    </message>
    <message>
        <source>Statistics:</source>
        <translation>Anzahl:</translation>
    </message>
    <message>
        <source>Zero</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Ton</translation>
    </message>
    <message>
        <source>Play sound then the conversion finished.</source>
        <translation>Ton abspielen, wenn die Umwandlung fertig ist.</translation>
    </message>
    <message>
        <source>Browse for the sound file</source>
        <translation>Tondatei suchen</translation>
    </message>
    <message>
        <source>Clip</source>
        <translation>Schnitt</translation>
    </message>
    <message>
        <source>Mode:</source>
        <translation>Modus:</translation>
    </message>
    <message>
        <source>Accuracy</source>
        <translation>Genauigkeit</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Geschwindigkeit</translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation>Ordner hinzufügen</translation>
    </message>
    <message>
        <source>Include sub-folders</source>
        <translation>Unterordner einbeziehen</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisierung</translation>
    </message>
    <message>
        <source>Check for updates automatically:</source>
        <translation>Automatisch nach Updates suchen:</translation>
    </message>
    <message>
        <source>Update Now</source>
        <translation>Jetzt aktualisieren</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Ask to restore the last list</source>
        <translation>Fragen, ob die letzte Liste wiederhergestellt wird</translation>
    </message>
    <message>
        <source>Always restore the last list</source>
        <translation>Die letzte Liste immer wiederherstellen</translation>
    </message>
    <message>
        <source>Start with an empty list</source>
        <translation>Mit einer leeren Liste beginnen</translation>
    </message>
    <message>
        <source>Task List and Logs</source>
        <translation>Aufgabenliste und Protokolle</translation>
    </message>
    <message>
        <source>At start:</source>
        <translation>Beim Start:</translation>
    </message>
    <message>
        <source>Run logs kept:</source>
        <translation>Aufbewahrte Protokolle:</translation>
    </message>
    <message>
        <source>This copy of Quillon has no update server; a packaged or distribution copy updates through its package manager.</source>
        <translation>Diese Kopie von Quillon hat keinen Update-Server; eine als Paket oder von einer Distribution installierte Kopie wird über ihre Paketverwaltung aktualisiert.</translation>
    </message>
</context>
<context>
    <name>PreviewPanel</name>
    <message>
        <source>Can not found specified folder, picture has not been saved.</source>
        <translation>Der angegebene Ordner wurde nicht gefunden, das Bild wurde nicht gespeichert.</translation>
    </message>
    <message>
        <source>The file can not be previewed.</source>
        <translation>Für die Datei ist keine Vorschau möglich.</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>display</source>
        <translation>Bildanzeige</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Play the selected file</source>
        <translation>Gewählte Datei abspielen</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Stumm</translation>
    </message>
    <message>
        <source>Sound on</source>
        <translation>Ton an</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Snapshot</source>
        <translation>Schnappschuss</translation>
    </message>
    <message>
        <source>Save the picture shown as a snapshot</source>
        <translation>Angezeigtes Bild als Schnappschuss speichern</translation>
    </message>
    <message>
        <source>Open Snapshot Folder</source>
        <translation>Schnappschussordner öffnen</translation>
    </message>
</context>
<context>
    <name>ProfileCatalogue</name>
    <message>
        <source>List index out of bounds (%1): the file ends before &quot;&lt;/Product&gt;&quot;</source>
        <translation>Listenindex außerhalb des Bereichs (%1): die Datei endet vor &quot;&lt;/Product&gt;&quot;</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value (line %2)</source>
        <translation>&apos;%1&apos; ist keine gültige Ganzzahl (Zeile %2)</translation>
    </message>
</context>
<context>
    <name>ProfileMenu</name>
    <message>
        <source>Recent</source>
        <translation>Zuletzt verwendet</translation>
    </message>
    <message>
        <source>Common Audio</source>
        <translation>Gängige Audioformate</translation>
    </message>
    <message>
        <source>User Defined</source>
        <translation>Benutzerdefiniert</translation>
    </message>
</context>
<context>
    <name>ProfilePanel</name>
    <message>
        <source>Profile:</source>
        <translation>Profil:</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>Choose the output profile</source>
        <translation>Ausgabeprofil wählen</translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation>Erweitert</translation>
    </message>
    <message>
        <source>&amp;Profile Settings</source>
        <translation>&amp;Profileinstellungen</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>Auflösung:</translation>
    </message>
    <message>
        <source>Video Bit Rate:</source>
        <translation>Video-Bitrate:</translation>
    </message>
    <message>
        <source>Audio Bit Rate:</source>
        <translation>Audio-Bitrate:</translation>
    </message>
</context>
<context>
    <name>ProfileSettingsDialog</name>
    <message>
        <source>Profile settings</source>
        <translation>Profileinstellungen</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation>Auflösung:</translation>
    </message>
    <message>
        <source>Bit Rate:</source>
        <translation>Bitrate:</translation>
    </message>
    <message>
        <source>Encoder:</source>
        <translation>Encoder:</translation>
    </message>
    <message>
        <source>Frame Rate:</source>
        <translation>Bildrate:</translation>
    </message>
    <message>
        <source>Aspect Ratio:</source>
        <translation>Bildformat:</translation>
    </message>
    <message>
        <source>Norm:</source>
        <translation>Norm:</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Channels:</source>
        <translation>Kanäle:</translation>
    </message>
    <message>
        <source>Sample Rate:</source>
        <translation>Abtastrate:</translation>
    </message>
    <message>
        <source>Volume:</source>
        <translation>Lautstärke:</translation>
    </message>
    <message>
        <source>Bit Depth:</source>
        <translation>Bittiefe:</translation>
    </message>
</context>
<context>
    <name>ProgressDialog</name>
    <message>
        <source>Converting</source>
        <translation>Umwandlung</translation>
    </message>
    <message>
        <source>Show Preview</source>
        <translation>Vorschau zeigen</translation>
    </message>
    <message>
        <source>Current Clip [1/1]:</source>
        <translation>Aktueller Ausschnitt [1/1]:</translation>
    </message>
    <message>
        <source>Current Progress:</source>
        <translation>Aktueller Fortschritt:</translation>
    </message>
    <message>
        <source>Total Progress:</source>
        <translation>Gesamtfortschritt:</translation>
    </message>
    <message>
        <source>Elapsed time:</source>
        <translation>Vergangene Zeit:</translation>
    </message>
    <message>
        <source>Remaining time:</source>
        <translation>Restzeit:</translation>
    </message>
    <message>
        <source>Background</source>
        <translation>Hintergrund</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Fortsetzen</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Are you sure to stop converting?
Unfinished-conversion file in some formats cannot be played properly.</source>
        <translation>Möchten Sie die Umwandlung wirklich abbrechen?
Unfertig umgewandelte Dateien lassen sich in manchen Formaten nicht richtig abspielen.</translation>
    </message>
    <message>
        <source>%1 could not be converted.</source>
        <translation>%1 konnte nicht umgewandelt werden.</translation>
    </message>
    <message>
        <source>%1 could not be converted: %2</source>
        <translation>%1 konnte nicht umgewandelt werden: %2</translation>
    </message>
</context>
<context>
    <name>ProgressText</name>
    <message>
        <source>Current Clip [%1/%2]: </source>
        <translation>Aktueller Ausschnitt [%1/%2]: </translation>
    </message>
    <message>
        <source>Elapsed time:</source>
        <translation>Vergangene Zeit:</translation>
    </message>
    <message>
        <source>Remaining time:</source>
        <translation>Restzeit:</translation>
    </message>
    <message>
        <source>Converting</source>
        <translation>Umwandlung</translation>
    </message>
    <message>
        <source>%1 % Processed</source>
        <translation>%1 % verarbeitet</translation>
    </message>
</context>
<context>
    <name>QueueNotice</name>
    <message>
        <source>1 file converted</source>
        <translation>1 Datei umgewandelt</translation>
    </message>
    <message>
        <source>%1 files converted</source>
        <translation>%1 Dateien umgewandelt</translation>
    </message>
    <message>
        <source>, 1 failed</source>
        <translation>, 1 fehlgeschlagen</translation>
    </message>
    <message>
        <source>, %1 failed</source>
        <translation>, %1 fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>SaveProfileDialog</name>
    <message>
        <source>Save Profile As</source>
        <translation>Profil speichern unter</translation>
    </message>
    <message>
        <source>Please enter the name:</source>
        <translation>Bitte geben Sie den Namen ein:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>SplashScreen</name>
    <message>
        <source>LOGO</source>
        <translation>LOGO</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>&quot;%1&quot; cannot be read completely, so settings are not saved to it.</source>
        <translation>„%1“ kann nicht vollständig gelesen werden, daher werden keine Einstellungen darin gespeichert.</translation>
    </message>
    <message>
        <source> A copy of it is kept as &quot;%1&quot;.</source>
        <translation> Eine Kopie davon liegt unter „%1“.</translation>
    </message>
    <message>
        <source>Settings cannot be saved to &quot;%1&quot;: %2.</source>
        <translation>Einstellungen können nicht in „%1“ gespeichert werden: %2.</translation>
    </message>
</context>
<context>
    <name>TaskListPanel</name>
    <message>
        <source>Please Select Folder...</source>
        <translation>Bitte Ordner wählen...</translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation>Dateien hinzufügen</translation>
    </message>
    <message>
        <source>Add files to the list</source>
        <translation>Dateien zur Liste hinzufügen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Remove the selected files from the list</source>
        <translation>Gewählte Dateien aus der Liste entfernen</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Clip</source>
        <translation>Schnitt</translation>
    </message>
    <message>
        <source>&amp;Add Files</source>
        <translation>&amp;Dateien hinzufügen</translation>
    </message>
    <message>
        <source>Add F&amp;older</source>
        <translation>&amp;Ordner hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Information</source>
        <translation>&amp;Informationen</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation>&amp;Leeren</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>&amp;Alle auswählen</translation>
    </message>
    <message>
        <source>Chec&amp;k All</source>
        <translation>Alle an&amp;kreuzen</translation>
    </message>
    <message>
        <source>&amp;Uncheck All</source>
        <translation>Alle Kreuze ent&amp;fernen</translation>
    </message>
    <message>
        <source>Add &amp;Profile</source>
        <translation>&amp;Profil hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Merge</source>
        <translation>&amp;Verbinden</translation>
    </message>
    <message>
        <source>C&amp;lip</source>
        <translation>&amp;Schnitt</translation>
    </message>
    <message>
        <source>Change Profile</source>
        <translation>Profil ändern</translation>
    </message>
    <message>
        <source>Add Clip</source>
        <translation>Ausschnitt hinzufügen</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Check All</source>
        <translation>Alle ankreuzen</translation>
    </message>
    <message>
        <source>Uncheck All</source>
        <translation>Alle Kreuze entfernen</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Informationen</translation>
    </message>
    <message>
        <source>Adding files...</source>
        <translation>Dateien werden hinzugefügt...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>These files could not be read and were not added:
</source>
        <translation>Diese Dateien konnten nicht gelesen werden und wurden nicht hinzugefügt:
</translation>
    </message>
    <message>
        <source>Add video or audio files to convert</source>
        <translation>Dateien zum Umwandeln hinzufügen</translation>
    </message>
    <message>
        <source>Use the button above, or File &gt; Add Files / Add Folder</source>
        <translation>Schaltfläche oben oder Datei &gt; Dateien / Ordner hinzufügen</translation>
    </message>
    <message>
        <source>File list</source>
        <translation>Dateiliste</translation>
    </message>
    <message>
        <source>Files passed over in the folders: %1, as neither their names nor their contents mark them as audio or video (%2)</source>
        <translation>In den Ordnern übergangene Dateien: %1, da weder ihr Name noch ihr Inhalt sie als Audio oder Video ausweist (%2)</translation>
    </message>
</context>
<context>
    <name>TaskModel</name>
    <message>
        <source>Output: %1</source>
        <translation>Ausgabe: %1</translation>
    </message>
</context>
<context>
    <name>TaskRecord</name>
    <message>
        <source>Varies (CRF)</source>
        <translation>Variabel (CRF)</translation>
    </message>
</context>
<context>
    <name>TaskState</name>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>Wartet</translation>
    </message>
    <message>
        <source>Converting</source>
        <translation>Wird umgewandelt</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>UninstallWindow</name>
    <message>
        <source>Tip</source>
        <translation>Hinweis</translation>
    </message>
</context>
<context>
    <name>UpdateChecker</name>
    <message>
        <source>Can not updating, please check your network connection!</source>
        <translation>Aktualisierung nicht möglich, bitte prüfen Sie Ihre Netzwerkverbindung!</translation>
    </message>
    <message>
        <source>No updates available now!</source>
        <translation>Zurzeit sind keine Updates verfügbar!</translation>
    </message>
    <message>
        <source>Server is unavailable, please try again later!</source>
        <translation>Der Server ist nicht erreichbar, bitte versuchen Sie es später erneut!</translation>
    </message>
    <message>
        <source>This copy of Quillon cannot update itself: you may not write to its folder &quot;%1&quot;. Updates come from whoever installed it.</source>
        <translation>Diese Kopie von Quillon kann sich nicht selbst aktualisieren: Sie dürfen nicht in ihren Ordner „%1“ schreiben. Aktualisierungen kommen von dem, der sie installiert hat.</translation>
    </message>
</context>
<context>
    <name>UpdateDialog</name>
    <message>
        <source>Can not updating, please check your network connection!</source>
        <translation>Aktualisierung nicht möglich, bitte prüfen Sie Ihre Netzwerkverbindung!</translation>
    </message>
    <message>
        <source>Downloading error! Please try again later.</source>
        <translation>Fehler beim Herunterladen! Bitte versuchen Sie es später erneut.</translation>
    </message>
    <message>
        <source>Downloading finished, the software will restart to complete update.</source>
        <translation>Download abgeschlossen, das Programm startet neu, um die Aktualisierung abzuschließen.</translation>
    </message>
    <message>
        <source>In updating process, are you sure to exit?</source>
        <translation>Die Aktualisierung läuft. Möchten Sie wirklich beenden?</translation>
    </message>
    <message>
        <source>Updating</source>
        <translation>Aktualisierung</translation>
    </message>
    <message>
        <source>Updating ...</source>
        <translation>Wird aktualisiert ...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Download Now</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Can not start &quot;%1&quot;.</source>
        <translation>„%1“ kann nicht gestartet werden.</translation>
    </message>
    <message>
        <source>Server is unavailable, please try again later!</source>
        <translation>Der Server ist nicht erreichbar, bitte versuchen Sie es später erneut!</translation>
    </message>
</context>
<context>
    <name>quillon::LibraryCareGroup</name>
    <message>
        <source>Music library</source>
        <translation>Musiksammlung</translation>
    </message>
    <message>
        <source>Tag ReplayGain (track and album) instead of changing loudness</source>
        <translation>ReplayGain (Titel und Album) eintragen, statt die Lautstärke zu ändern</translation>
    </message>
    <message>
        <source>Verify each output after writing (lossless: sample by sample)</source>
        <translation>Jede Ausgabe nach dem Schreiben prüfen (verlustfrei: Sample für Sample)</translation>
    </message>
    <message>
        <source>Move each source to the trash once its output is verified</source>
        <translation>Jede Quelle in den Papierkorb verschieben, sobald ihre Ausgabe geprüft ist</translation>
    </message>
</context>
<context>
    <name>quillon::ProfileController</name>
    <message>
        <source>audio only: choose an audio profile</source>
        <translation>nur Audio: wählen Sie ein Audioprofil</translation>
    </message>
</context>
<context>
    <name>quillon::TaskModel</name>
    <message>
        <source>File Name</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Profile</source>
        <translation>Profil</translation>
    </message>
    <message>
        <source>Estimated Size</source>
        <translation>Geschätzte Größe</translation>
    </message>
    <message>
        <source>States</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
</context>
<context>
    <name>uninstall::UninstallWindow</name>
    <message>
        <source>Quillon Uninstall</source>
        <translation>Quillon deinstallieren</translation>
    </message>
    <message>
        <source>Uninstall Status</source>
        <translation>Stand der Deinstallation</translation>
    </message>
    <message>
        <source>Please wait while Quillon is removed from your computer.</source>
        <translation>Bitte warten Sie, während Quillon von Ihrem Computer entfernt wird.</translation>
    </message>
    <message>
        <source>Uninstall Quillon...</source>
        <translation>Quillon wird deinstalliert...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Are you sure you want to completely remove Quillon and all of it&apos;s components?</source>
        <translation>Möchten Sie Quillon und alle seine Bestandteile wirklich vollständig entfernen?</translation>
    </message>
    <message>
        <source>Quillon Runing,Can&apos;t Uninstall!</source>
        <translation>Quillon läuft und kann nicht deinstalliert werden!</translation>
    </message>
    <message>
        <source>Uninstall error!</source>
        <translation>Fehler bei der Deinstallation!</translation>
    </message>
    <message>
        <source>Quillon was successfully removed from your computer.</source>
        <translation>Quillon wurde erfolgreich von Ihrem Computer entfernt.</translation>
    </message>
    <message>
        <source>You may not remove Quillon: &quot;%1&quot; belongs to another user or to the system. Nothing was removed. To remove Quillon, run:
sudo &quot;%2&quot;</source>
        <translation>Sie dürfen Quillon nicht entfernen: „%1“ gehört einem anderen Benutzer oder dem System. Es wurde nichts entfernt. Um Quillon zu entfernen, führen Sie aus:
sudo &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Quillon was not removed completely. Files left: %1, among them &quot;%2&quot;.</source>
        <translation>Quillon wurde nicht vollständig entfernt. Übrige Dateien: %1, darunter „%2“.</translation>
    </message>
    <message>
        <source>To remove them, run:
sudo &quot;%1&quot;</source>
        <translation>Um sie zu entfernen, führen Sie aus:
sudo &quot;%1&quot;</translation>
    </message>
</context>
</TS>
