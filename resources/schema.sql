-- The reading store. The build turns this into the template Tidemark.sqlite beside the
-- program; a first start copies that template into the user's data folder.
CREATE TABLE Readings (
    ID INTEGER PRIMARY KEY,
    DateTime TEXT,          -- "yyyy-MM-dd HH:mm:ss", local time as entered
    Reading INTEGER,        -- mg/dL
    Meal TEXT,
    Medication TEXT,
    Activity TEXT,
    Illness TEXT,
    Stressed TEXT,
    RoutineChange TEXT
);
