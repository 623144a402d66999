<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>AboutBox</name>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write to support</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open the home page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ClipDialog</name>
    <message>
        <source>Clip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>display</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sound on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start marker</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End marker</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply start time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set start at current position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>End time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply end time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set end at current position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Length:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Length of the range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play selected range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConversionController</name>
    <message>
        <source>                    Error ID=01                    </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The output folder cannot be created:
%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the task has no output format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2 files cannot be converted:
%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>          Merge Error!          </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not converted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The output &quot;%1&quot; is missing</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConversionRun</name>
    <message>
        <source>Skipped: %1 exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the folder %1 cannot be made</source>
        <source>The source was not moved to the trash: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LogViewer</name>
    <message>
        <source>Log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open in Text Viewer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The log cannot be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Can not find required files, please reinstall!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse for the output folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the output folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Convert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Convert the checked files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Preferences...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Tools</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Actions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Start Conversion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>After &amp;Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;No Action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Open Destination Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit &amp;and Open Destination Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Restart Computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S&amp;hut Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>H&amp;ome Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Product Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minimize to tray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conversion finished</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select Output Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show &amp;Log</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The list saved when Quillon last ran cannot be read (%1). It was set aside as:
%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore the list from the last time Quillon ran?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No conversion has been logged yet.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MediaInfo</name>
    <message>
        <source>%1 X %2 pixels</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MediaInfoDialog</name>
    <message>
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duration:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bit Rate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File Size:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Created:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video Codec:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frame Rate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio Codec:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sample Rate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channels:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MergeDialog</name>
    <message>
        <source>Merge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Merged Items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files of the merged item, in joining order</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add to the merged item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Take out of the merged item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Split</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Merged Item </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OutputNamingGroup</name>
    <message>
        <source>Add a number to the new name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skip the file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skip it unless the source is newer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replace it once the new one is complete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Output Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name pattern:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Placeholders: %1. &quot;/&quot; makes folders; the extension is added.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write to:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The output folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Beside each source</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>When the output exists:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cover picture from the source&apos;s folder, at most</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An audio file without a picture of its own gets the folder&apos;s cover.jpg, folder.jpg or front.jpg (or .png).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> px</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>any size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(source folder)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(output folder)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Example: %1/%2.mp3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlayerTransport</name>
    <message>
        <source>The file can not be played.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>Snapshot Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sound File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wave File (*.wav)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Destination Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit and Open Destinaltion Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart Computer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shut Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Idle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lowest</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lower</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Higher</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Highest</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>JPEG (High Quality)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Windows Bitmap BMP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tagged Graphics TGA</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tagged Image File Format TIFF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Graphics Interchange Format GIF </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Portable Network Graphic PNG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EBU R128 (-23 LUFS)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Streaming (-14 LUFS)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Podcasts (-16 LUFS)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every Day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every Week</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every Month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Conversion</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>After Done:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Normalize loudness:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thread Priority</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Snapshot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Snapshot Folder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse for the snapshot folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Format:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Statistics:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zero</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play sound then the conversion finished.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Browse for the sound file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mode:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accuracy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for updates automatically:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update Now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Include sub-folders</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Simultaneous conversions:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encode a long audio file on every idle core</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ask to restore the last list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Always restore the last list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start with an empty list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Task List and Logs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>At start:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run logs kept:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This copy of Quillon has no update server; a packaged or distribution copy updates through its package manager.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PreviewPanel</name>
    <message>
        <source>Can not found specified folder, picture has not been saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>display</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play the selected file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Snapshot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save the picture shown as a snapshot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Snapshot Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sound on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file can not be previewed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProfileCatalogue</name>
    <message>
        <source>List index out of bounds (%1): the file ends before &quot;&lt;/Product&gt;&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value (line %2)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProfileMenu</name>
    <message>
        <source>Recent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Common Audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Defined</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProfilePanel</name>
    <message>
        <source>Profile:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose the output profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video Bit Rate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio Bit Rate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Advanced</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Profile Settings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProfileSettingsDialog</name>
    <message>
        <source>Profile settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resolution:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bit Rate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Encoder:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Frame Rate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aspect Ratio:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Norm:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channels:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sample Rate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Volume:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save as</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bit Depth:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProgressDialog</name>
    <message>
        <source>Converting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Preview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current Clip [1/1]:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current Progress:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total Progress:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elapsed time:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remaining time:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Background</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resume</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure to stop converting?
Unfinished-conversion file in some formats cannot be played properly.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be converted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be converted: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProgressText</name>
    <message>
        <source>Current Clip [%1/%2]: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elapsed time:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remaining time:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Converting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 % Processed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QueueNotice</name>
    <message>
        <source>1 file converted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 files converted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, 1 failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, %1 failed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SaveProfileDialog</name>
    <message>
        <source>Save Profile As</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter the name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SplashScreen</name>
    <message>
        <source>LOGO</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>&quot;%1&quot; cannot be read completely, so settings are not saved to it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> A copy of it is kept as &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings cannot be saved to &quot;%1&quot;: %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TaskListPanel</name>
    <message>
        <source>Please Select Folder...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add files to the list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove the selected files from the list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Merge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add F&amp;older</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chec&amp;k All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Uncheck All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add &amp;Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Merge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;lip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Clip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uncheck All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>These files could not be read and were not added:
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Adding files...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add video or audio files to convert</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use the button above, or File &gt; Add Files / Add Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files passed over in the folders: %1, as neither their names nor their contents mark them as audio or video (%2)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TaskModel</name>
    <message>
        <source>Output: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TaskRecord</name>
    <message>
        <source>Varies (CRF)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TaskState</name>
    <message>
        <source>Ready</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Converting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UninstallWindow</name>
    <message>
        <source>Tip</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UpdateChecker</name>
    <message>
        <source>Can not updating, please check your network connection!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No updates available now!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server is unavailable, please try again later!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This copy of Quillon cannot update itself: you may not write to its folder &quot;%1&quot;. Updates come from whoever installed it.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UpdateDialog</name>
    <message>
        <source>Can not updating, please check your network connection!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading error! Please try again later.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Downloading finished, the software will restart to complete update.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In updating process, are you sure to exit?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Updating</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Updating ...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download Now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Can not start &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server is unavailable, please try again later!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillon::LibraryCareGroup</name>
    <message>
        <source>Music library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tag ReplayGain (track and album) instead of changing loudness</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verify each output after writing (lossless: sample by sample)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move each source to the trash once its output is verified</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillon::ProfileController</name>
    <message>
        <source>audio only: choose an audio profile</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>quillon::TaskModel</name>
    <message>
        <source>File Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Estimated Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>States</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>uninstall::UninstallWindow</name>
    <message>
        <source>Quillon Uninstall</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uninstall Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please wait while Quillon is removed from your computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uninstall Quillon...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to completely remove Quillon and all of it&apos;s components?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillon Runing,Can&apos;t Uninstall!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uninstall error!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillon was successfully removed from your computer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You may not remove Quillon: &quot;%1&quot; belongs to another user or to the system. Nothing was removed. To remove Quillon, run:
sudo &quot;%2&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillon was not removed completely. Files left: %1, among them &quot;%2&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To remove them, run:
sudo &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
