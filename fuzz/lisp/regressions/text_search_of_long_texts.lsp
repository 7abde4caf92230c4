(setq s "a") (repeat 17 (setq s (strcat s s))) (setq b (vl-string-translate "a" "b" s)) (vl-string-translate s "x" b) (vl-string-search (strcat s "b") (strcat s s))
