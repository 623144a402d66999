<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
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
</TS>
