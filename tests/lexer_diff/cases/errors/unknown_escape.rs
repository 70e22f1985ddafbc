x "\a"
